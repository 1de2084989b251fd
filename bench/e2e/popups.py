"""How the long headless runs get past the popups they meet: the offers are claimed with the
video button (the offline stub offers one at every level end and answers every claim), the
others are closed, and the popups that close by themselves are waited for."""

CLOSERS = {
    "popup_guide_money": "btn_play",
    "popup_first_flower": "btn_close",
    "popup_first_withdraw_claim": "btn_go",
    "popup_combine_money": "btn_reward",
    "popup_huanchong_money": "btn_reward",
    "popup_huanchong_money_fail": "btn_continue",
}
TIMED = {"popup_money", "popup_toast"}
CLAIMS = {"popup_combine_money", "popup_huanchong_money"}


def close_popups(ask, popups):
    """Gets past the named popups with `ask` (one automation command, its JSON answer back);
    returns how many offers it claimed."""
    claims = 0
    for name in popups:
        if name in TIMED:
            ask("until nopopup 5")
            return claims
        button = CLOSERS.get(name, "btn_close")
        if "ok" in ask(f"click {name}/{button}") and name in CLAIMS:
            claims += 1
    return claims
