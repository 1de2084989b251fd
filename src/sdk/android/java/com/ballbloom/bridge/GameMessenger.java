package com.ballbloom.bridge;

/**
 * The game's door for messages from the native SDK: the SDK calls {@link #send} from any
 * thread, and the game hands the text to the named receiver on its main thread in the next
 * frame. The method is bound by the game's native library when it loads.
 */
public final class GameMessenger {
    private GameMessenger() {}

    public static native void send(String receiver, String method, String message);
}
