// Compares two PNG pictures pixel by pixel, decoded by the browser itself (a page's canvas).
'use strict';

// {width, height, expectedWidth, expectedHeight, beyond, largest, difference}: `beyond` is
// the share of pixels whose colour differs by more than `tolerance` on some channel,
// `inside` the share of those inside an area of such pixels (below), `largest` the largest difference of a channel anywhere, `difference` a PNG (base64) of the
// reference faded to grey with every pixel beyond the tolerance in magenta, as the desktop's
// reference tests write it.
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
    const marked = new ImageData(one.width, one.height);
    for (let i = 0; i < one.data.length; i += 4) {
      let worst = 0;
      for (let c = 0; c < 3; ++c) worst = Math.max(worst, Math.abs(one.data[i + c] - two.data[i + c]));
      if (worst > t) ++beyond;
      largest = Math.max(largest, worst);
      const grey = 128 + (two.data[i] + two.data[i + 1] + two.data[i + 2]) / 12;
      marked.data.set(worst > t ? [255, 0, 255, 255] : [grey, grey, grey, 255], i);
    }
    // A pixel beyond the tolerance whose eight neighbours all are too lies inside an area that
    // differs (a sprite missing, moved or recoloured), not on an edge that two renderers
    // filter differently.
    let inside = 0;
    const isBeyond = (x, y) => marked.data[(y * one.width + x) * 4 + 1] === 0;
    for (let y = 1; y + 1 < one.height; ++y) {
      for (let x = 1; x + 1 < one.width; ++x) {
        let all = true;
        for (let dy = -1; dy <= 1 && all; ++dy) for (let dx = -1; dx <= 1 && all; ++dx) all = isBeyond(x + dx, y + dy);
        if (all) ++inside;
      }
    }
    const canvas = new OffscreenCanvas(one.width, one.height);
    canvas.getContext('2d').putImageData(marked, 0, 0);
    const png = new Uint8Array(await (await canvas.convertToBlob({type: 'image/png'})).arrayBuffer());
    let binary = '';
    for (let i = 0; i < png.length; i += 0x8000) binary += String.fromCharCode(...png.subarray(i, i + 0x8000));
    const pixels = one.width * one.height;
    return {...result, beyond: beyond / pixels, inside: inside / pixels, largest, difference: btoa(binary)};
  }, actual.toString('base64'), expected.toString('base64'), tolerance);
}

module.exports = {comparePictures};
