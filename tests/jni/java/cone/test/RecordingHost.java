package cone.test;

/** Every host method with its descriptor; each records its call. */
public final class RecordingHost {
    private RecordingHost() {}

    public static void showBanner() { Journal.add("showBanner"); }
    public static void hideBanner() { Journal.add("hideBanner"); }
    public static void showInterstitial() { Journal.add("showInterstitial"); }
    public static void showCommon() { Journal.add("showCommon"); }
    public static void onCommon() { Journal.add("onCommon"); }
    public static void onYinSiZhengCe() { Journal.add("onYinSiZhengCe"); }
    public static void onExit() { Journal.add("onExit"); }
    public static void savePrintScreen() { Journal.add("savePrintScreen"); }
    public static void sendEmailPrintScreen() { Journal.add("sendEmailPrintScreen"); }

    public static void onApp(String link) {
        Journal.track(link);
        Journal.add("onApp " + Journal.units(link));
    }

    public static String getSDPictures() {
        // A fresh string each time, with characters beyond ASCII and beyond the first plane.
        // One file per test process: runs of the JNI tests side by side must not share it.
        String path = System.getProperty("java.io.tmpdir") + "/cone-jni-" + ProcessHandle.current().pid()
                + "-cr\u00e8me-\ud83c\udf66.png";
        String fresh = new String(path.toCharArray());
        Journal.track(fresh);
        Journal.add("getSDPictures");
        return fresh;
    }
}
