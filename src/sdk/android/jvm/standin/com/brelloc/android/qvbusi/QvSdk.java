package com.brelloc.android.qvbusi;

import com.ballbloom.standin.StandIn;

/** Desktop stand-in of the SDK's core class: analytics, server time and the WeChat user. */
public final class QvSdk {
    public static final String SAMPLE_AVATAR = "http://localhost/ballbloom/sample_avatar.png";

    private QvSdk() {}

    public static void onEvent(String name) {
        StandIn.enter("onEvent", name);
    }

    public static void onEvent(String name, String json) {
        StandIn.enter("onEvent", name, json);
    }

    public static long getCurrentTime() {
        StandIn.enter("getCurrentTime");
        return System.currentTimeMillis();
    }

    public static String getUserInfo() {
        StandIn.enter("getUserInfo");
        return "{\"userId\":\"1642513444000\",\"wx_uname\":\"不会起名字的微信用户\",\"wx_uavatar\":"
                + StandIn.quote(SAMPLE_AVATAR) + "}";
    }
}
