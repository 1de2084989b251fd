package com.ballbloom.standin;

import com.ballbloom.bridge.GameMessenger;
import java.util.ArrayList;
import java.util.HashSet;
import java.util.List;
import java.util.Set;
import java.util.concurrent.ExecutorService;
import java.util.concurrent.RejectedExecutionException;
import java.util.concurrent.Executors;
import java.util.concurrent.TimeUnit;

/**
 * What the desktop stand-ins of the SDK classes share: the record of every call (for tests),
 * failures on request, and the SDK's answers, sent from the SDK's own thread as the real one
 * answers from its network thread.
 */
public final class StandIn {
    public static final String RECEIVER = "QvSdkCallback";
    public static final String METHOD = "callback";

    /** Recorded calls beyond this many are dropped (a long run must not fill the heap). */
    private static final int MAX_CALLS = 100000;

    private static final List<String> calls = new ArrayList<>();
    private static volatile boolean recording = true;
    private static final Set<String> failNext = new HashSet<>();
    private static final ExecutorService answers = Executors.newSingleThreadExecutor(r -> {
        Thread t = new Thread(r, "qvsdk-standin");
        t.setDaemon(true);
        return t;
    });

    private StandIn() {}

    /** Records a call as name(args), texts quoted; throws when a failure was asked for. */
    public static void enter(String member, Object... args) {
        if (!recording) return;
        StringBuilder line = new StringBuilder(member).append('(');
        for (int i = 0; i < args.length; i++) {
            if (i > 0) line.append(',');
            Object a = args[i];
            if (a instanceof String) line.append('"').append(a).append('"');
            else line.append(a);
        }
        line.append(')');
        boolean fail;
        synchronized (calls) {
            if (calls.size() < MAX_CALLS) calls.add(line.toString());
            fail = failNext.remove(member);
        }
        if (fail) throw new IllegalStateException("stand-in failure in " + member);
    }

    /** The calls recorded since the last take, one a line, and forgets them. */
    public static String takeCalls() {
        synchronized (calls) {
            String all = String.join("\n", calls);
            calls.clear();
            return all;
        }
    }

    /** Stops or resumes recording (and failing); benchmarks measure the calls alone. */
    public static void setRecording(boolean on) {
        recording = on;
    }

    /** The next call of member throws. */
    public static void failNext(String member) {
        synchronized (calls) {
            failNext.add(member);
        }
    }

    /** Sends {"action": action, "jsonData": payload} from the SDK's thread. */
    public static void answer(String action, String payloadJson) {
        String text = "{\"action\":\"" + action + "\",\"jsonData\":" + payloadJson + "}";
        try {
            answers.execute(() -> GameMessenger.send(RECEIVER, METHOD, text));
        } catch (RejectedExecutionException closing) {
            // after stopSenders: the game is closing and takes no more messages
        }
    }

    /** Waits until every answer sent so far has been handed to the game. */
    public static void settle() throws Exception {
        answers.submit(() -> {}).get(10, TimeUnit.SECONDS);
    }

    /** Sends the answers already queued, then ends the sender thread: the game is closing. */
    public static void stopSenders() throws InterruptedException {
        answers.shutdown();
        answers.awaitTermination(5, TimeUnit.SECONDS);
    }

    /** Live Java threads of that name (threads the game attached show up under theirs). */
    public static int liveThreads(String name) {
        int n = 0;
        for (Thread t : Thread.getAllStackTraces().keySet()) {
            if (t.getName().equals(name)) n++;
        }
        return n;
    }

    /** Sends text from a new Java thread and waits for that thread to end. */
    public static void sendFromThread(String text) throws InterruptedException {
        Thread t = new Thread(() -> GameMessenger.send(RECEIVER, METHOD, text), "standin-sender");
        t.start();
        t.join();
    }

    /** Sends text on the calling thread. */
    public static void sendHere(String receiver, String method, String text) {
        GameMessenger.send(receiver, method, text);
    }

    /** Quotes a text as a JSON string. */
    public static String quote(String s) {
        StringBuilder out = new StringBuilder("\"");
        for (int i = 0; i < s.length(); i++) {
            char c = s.charAt(i);
            if (c == '"' || c == '\\') out.append('\\').append(c);
            else if (c < 0x20) out.append(String.format("\\u%04x", (int) c));
            else out.append(c);
        }
        return out.append('"').toString();
    }
}
