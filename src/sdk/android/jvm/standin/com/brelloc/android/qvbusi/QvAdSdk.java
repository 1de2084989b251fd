package com.brelloc.android.qvbusi;

import com.ballbloom.standin.StandIn;
import java.util.regex.Matcher;
import java.util.regex.Pattern;

/** Desktop stand-in of the SDK's ad class: every video or interstitial plays to its end. */
public final class QvAdSdk {
    private static final Pattern AD_TYPE = Pattern.compile("\"ad_type\"\\s*:\\s*\"([^\"]*)\"");
    private static final Pattern AD_ID = Pattern.compile("\"ad_id\"\\s*:\\s*\"((?:[^\"\\\\]|\\\\.)*)\"");

    private QvAdSdk() {}

    public static void showAd(String json) {
        StandIn.enter("showAd", json);
        String type = find(AD_TYPE, json);
        if (type.equals("reward_video") || type.equals("full_video") || type.equals("interstitial")) {
            StandIn.answer("ad_over", "{\"ad_id\":\"" + find(AD_ID, json) + "\",\"ad_type\":\"" + type + "\"}");
        } else {
            StandIn.answer("ad_error", "{\"ad_id\":\"" + find(AD_ID, json) + "\",\"ad_type\":\"" + type + "\"}");
        }
    }

    public static void onGameWindowShow(String source, int flag) {
        StandIn.enter("onGameWindowShow", source, flag);
    }

    public static void onGameWindowClose(String source, int flag) {
        StandIn.enter("onGameWindowClose", source, flag);
    }

    private static String find(Pattern p, String json) {
        Matcher m = p.matcher(json == null ? "" : json);
        return m.find() ? m.group(1) : "";
    }
}
