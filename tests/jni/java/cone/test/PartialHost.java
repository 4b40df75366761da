package cone.test;

/** A shell that offers only a few methods, one of them with another descriptor. */
public final class PartialHost {
    private PartialHost() {}

    public static void onExit() { Journal.add("partial onExit"); }

    /** Not the game's descriptor: the game's "(Ljava/lang/String;)V" must not find it. */
    public static void onApp(int index) { Journal.add("partial onApp " + index); }
}
