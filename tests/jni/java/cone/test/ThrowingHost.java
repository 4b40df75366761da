package cone.test;

/** A shell whose methods throw. */
public final class ThrowingHost {
    private ThrowingHost() {}

    public static void showBanner() { throw new IllegalStateException("no banner today"); }

    public static void onApp(String link) { throw new RuntimeException("store closed"); }

    public static String getSDPictures() { throw new SecurityException("no pictures folder"); }
}
