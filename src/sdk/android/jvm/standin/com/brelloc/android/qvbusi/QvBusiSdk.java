package com.brelloc.android.qvbusi;

import com.ballbloom.standin.StandIn;
import java.math.BigDecimal;

/**
 * Desktop stand-in of the SDK's business class. It answers with the offline stub's sample
 * values, keeps a balance that claims raise, and answers requests with the messages the SDK
 * sends (an offer, a claim followed by a balance sync, a draw, a WeChat binding).
 */
public final class QvBusiSdk {
    public static final int REWARD_ID_COMBINE = 1001;
    public static final String CHANNEL_NAME = "桌面替身渠道";

    /** The amount one claim adds, as the stub's simulated claim. */
    public static final String CLAIM_AMOUNT = "1.5";

    /** The starting balance; -Dballbloom.standin.balance=... sets another. */
    private static BigDecimal balance = startingBalance();
    private static boolean wxBound = false;
    private static int flowers = 0;
    private static int offers = 0;

    private QvBusiSdk() {}

    private static BigDecimal startingBalance() {
        try {
            return new BigDecimal(System.getProperty("ballbloom.standin.balance", "100.38"));
        } catch (NumberFormatException e) {
            return new BigDecimal("100.38");
        }
    }

    public static synchronized String getUserAmount() {
        StandIn.enter("getUserAmount");
        return balance.toPlainString();
    }

    public static boolean isBusiOpen() {
        StandIn.enter("isBusiOpen");
        return true;
    }

    public static int getSUCCCount() {
        StandIn.enter("getSUCCCount");
        return 0;
    }

    public static int getDailySUCCount() {
        StandIn.enter("getDailySUCCount");
        return 0;
    }

    public static synchronized void getRedPacketRewardConfig(int sourceId) {
        StandIn.enter("getRedPacketRewardConfig", sourceId);
        offers++;
        StandIn.answer("redpacket_config", "{\"code\":\"0\",\"msg\":\"\",\"config\":{"
                + "\"configId\":\"standin-offer-" + offers + "\",\"value\":1.87,\"antiMode\":false,"
                + "\"level\":0,\"huanChongStatus\":false,\"source\":" + sourceId + ",\"realSource\":1,"
                + "\"showRedUI\":true,\"hasExtraRewardv2\":true}}");
    }

    public static synchronized void getRedPacketReward(String configId, boolean playVideo) {
        StandIn.enter("getRedPacketReward", configId, playVideo);
        balance = balance.add(new BigDecimal(CLAIM_AMOUNT));
        StandIn.answer("redpacket_got", "{\"code\":\"0\",\"msg\":\"领取成功\",\"amount\":" + CLAIM_AMOUNT
                + ",\"realSource\":2,\"huanChongStatus\":false}");
        StandIn.answer("sync_amount", "{\"amount\":\"" + balance.toPlainString() + "\"}");
    }

    public static void openWithdraw() {
        StandIn.enter("openWithdraw");
    }

    public static void getLuckDrawConfig() {
        StandIn.enter("getLuckDrawConfig");
    }

    public static String getGuideBubblesText() {
        StandIn.enter("getGuideBubblesText");
        return "{\"phase\":0,\"firstValue\":\"66.5\",\"secondValue\":\"300\",\"showTime\":30,\"intervalTime\":90}";
    }

    public static int getFirstWithdraw() {
        StandIn.enter("getFirstWithdraw");
        return 1;
    }

    public static String getFirstWithdrawPrice() {
        StandIn.enter("getFirstWithdrawPrice");
        return "0.3";
    }

    public static synchronized boolean isWXBind() {
        StandIn.enter("isWXBind");
        return wxBound;
    }

    public static synchronized void wxBind() {
        StandIn.enter("wxBind");
        wxBound = true;
        StandIn.answer("wxbind", "{\"code\":\"0\",\"msg\":\"绑定成功\"}");
    }

    public static synchronized void unBindWX() {
        StandIn.enter("unBindWX");
        wxBound = false;
    }

    public static void openPrivacy() {
        StandIn.enter("openPrivacy");
    }

    public static void openUserService() {
        StandIn.enter("openUserService");
    }

    public static void openFeedback() {
        StandIn.enter("openFeedback");
    }

    public static int getScore() {
        StandIn.enter("getScore");
        return 1;
    }

    public static int getNextDrawScore() {
        StandIn.enter("getNextDrawScore");
        return 4;
    }

    public static String getLuckyData() {
        StandIn.enter("getLuckyData");
        return "";
    }

    public static int getWithdrawSecondLimit() {
        StandIn.enter("getWithdrawSecondLimit");
        return 80;
    }

    public static boolean hasWithdraw() {
        StandIn.enter("hasWithdraw");
        return false;
    }

    public static String getUserIcon() {
        StandIn.enter("getUserIcon");
        return QvSdk.SAMPLE_AVATAR;
    }

    public static boolean getOWTip() {
        StandIn.enter("getOWTip");
        return true;
    }

    public static int getWithdraw3Limit() {
        StandIn.enter("getWithdraw3Limit");
        return 5;
    }

    public static boolean hasWithdraw3() {
        StandIn.enter("hasWithdraw3");
        return false;
    }

    public static boolean getOScore() {
        StandIn.enter("getOScore");
        return false;
    }

    public static void playVoice(int source) {
        StandIn.enter("playVoice", source);
    }

    public static boolean isLuckyDrawEnable() {
        StandIn.enter("isLuckyDrawEnable");
        return true;
    }

    public static boolean getMoreWd() {
        StandIn.enter("getMoreWd");
        return true;
    }

    public static synchronized int get2048Count() {
        StandIn.enter("get2048Count");
        return flowers;
    }

    public static synchronized void report2048() {
        StandIn.enter("report2048");
        flowers++;
        StandIn.answer("synthetic_count", "\"\"");
    }

    public static void luckDraw() {
        StandIn.enter("luckDraw");
        StandIn.answer("lucky_result", "{\"code\":\"0\",\"msg\":\"恭喜中奖\",\"rewardId\":8,\"rewardType\":1,"
                + "\"rewardValue\":\"410.00\"}");
    }

    public static boolean hasDelete() {
        StandIn.enter("hasDelete");
        return false;
    }

    public static String getYjxPro() {
        StandIn.enter("getYjxPro");
        return "0.01";
    }

    public static boolean isVidadeOpen() {
        StandIn.enter("isVidadeOpen");
        return true;
    }

    public static String getVidadeAmount() {
        StandIn.enter("getVidadeAmount");
        return "666";
    }

    public static void openVidade() {
        StandIn.enter("openVidade");
    }

    public static void showVidadeView() {
        StandIn.enter("showVidadeView");
    }

    public static boolean getOptimizePop() {
        StandIn.enter("getOptimizePop");
        return true;
    }

    public static void getNewWithdrawConfig() {
        StandIn.enter("getNewWithdrawConfig");
    }

    public static void withdraw(int id) {
        StandIn.enter("withdraw", id);
    }

    public static void getWithdrawRecord(int maxId) {
        StandIn.enter("getWithdrawRecord", maxId);
    }

    public static boolean hasWithdrawPrice() {
        StandIn.enter("hasWithdrawPrice");
        return true;
    }

    public static void onScore(int score) {
        StandIn.enter("onScore", score);
    }
}
