package cone.test;

import java.lang.ref.WeakReference;
import java.util.ArrayList;
import java.util.List;

/** What the test hosts received: one line per call, and weak references to the strings that crossed. */
public final class Journal {
    private static final List<String> lines = new ArrayList<>();
    private static final List<WeakReference<String>> crossed = new ArrayList<>();

    private Journal() {}

    static void add(String line) { lines.add(line); }

    /** A string the native side made or received; it must become garbage once the call is over. */
    static void track(String s) { crossed.add(new WeakReference<>(s)); }

    /** The UTF-16 code units of a string, so a test sees exactly what arrived. */
    static String units(String s) {
        StringBuilder b = new StringBuilder();
        for (int i = 0; i < s.length(); i++) b.append(String.format("%04x ", (int) s.charAt(i)));
        return b.toString().trim();
    }

    public static String lines() { return String.join("\n", lines); }

    public static void clear() {
        lines.clear();
        crossed.clear();
    }

    /** How many crossed strings are still reachable after the collector has run. */
    public static int stillReachable() throws InterruptedException {
        for (int round = 0; round < 5; round++) {
            System.gc();
            Thread.sleep(20);
        }
        int alive = 0;
        for (WeakReference<String> r : crossed) if (r.get() != null) alive++;
        return alive;
    }

    public static int tracked() { return crossed.size(); }
}
