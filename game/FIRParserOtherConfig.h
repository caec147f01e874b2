#pragma once
// Copies the game's remote settings into the settings store, after the remote values are activated:
//
//   remote "cf_level_playmusic"      -> stored "key_config_bgmusic_level"
//   remote "cf_time_adsfull_ingame"  -> stored "cf_time_adsfull_ingame" (the in-game interstitial timer)
//
// A value is stored only when its text is present, not empty and a 32-bit integer; the interstitial
// interval must also be 1 or more (0 or less would keep the countdown popup, and the muted stage, coming
// back every frame). Anything else is skipped with a log line and the stored value is kept.
class FIRParserOtherConfig {
public:
    static void parserInGameConfig();
};
