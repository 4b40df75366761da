// Compares two PNG pictures pixel by pixel, decoded by the browser itself (a page's canvas).
'use strict';

// {width, height, expectedWidth, expectedHeight, beyond, largest}: `beyond` is the share of
// pixels whose colour differs by more than `tolerance` on some channel, `largest` the
// largest difference of a channel anywhere.
async function comparePictures(page, actual, expected, tolerance) {
  return page.evaluate(async (a, e, t) => {
    const decode = async (base64) => {
      const bytes = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
      const bitmap = await createImageBitmap(new Blob([bytes], {type: 'image/png'}), {colorSpaceConversion: 'none', premultiplyAlpha: 'none'});
      const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
      const context = canvas.getContext('2d');
      context.drawImage(bitmap, 0, 0);
      return context.getImageData(0, 0, bitmap.width, bitmap.height);
    };
    const [one, two] = [await decode(a), await decode(e)];
    const result = {width: one.width, height: one.height, expectedWidth: two.width, expectedHeight: two.height, beyond: 1, largest: 255};
    if (one.width !== two.width || one.height !== two.height) return result;
    let beyond = 0;
    let largest = 0;
    for (let i = 0; i < one.data.length; i += 4) {
      let worst = 0;
      for (let c = 0; c < 3; ++c) worst = Math.max(worst, Math.abs(one.data[i + c] - two.data[i + c]));
      if (worst > t) ++beyond;
      largest = Math.max(largest, worst);
    }
    return {...result, beyond: beyond / (one.width * one.height), largest};
  }, actual.toString('base64'), expected.toString('base64'), tolerance);
}

module.exports = {comparePictures};
