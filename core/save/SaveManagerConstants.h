/*
 * Supplies store keys, starting values, colours and sprite data as nested types of SaveManager,
 * whose class must already declare these names or the definitions do not compile. Texts are views
 * over literals and colours are worked out by the compiler, while the obscured numbers are objects
 * shared by the whole program and the links are fetched by function call. Nothing here reads or
 * writes the store: a key only names a value and a default only offers one. SpriteSize and
 * StoreSpriteSetting differ from the rest in holding data per object.
 */
#pragma once

// The keys of the save store and the shared defaults, colours, texts and sizes, nested in
// SaveManager. Included by SaveManager.h; include that instead.

#include "engine/Math.h"
#include "engine/Obscured.h"

#include <string>
#include <string_view>
#include <utility>

// Keys of the save store, and a few keys of the other stores that share the names.
struct SaveManager::SaveSettings {
  // The player.
  static constexpr std::string_view CASH = "cash";
  // The text identifies a stored value, not the constant's name. A constant can be renamed freely,
  // but changing its text leaves whatever was stored under the old text out of reach.
  static constexpr std::string_view GOLD = "gold";
  static constexpr std::string_view XP = "xp";
  static constexpr std::string_view TOTAL_XP = "tot_xp";
  static constexpr std::string_view LVL = "lvl";
  static constexpr std::string_view NEXT_LVL_UP = "next_lvl_up";
  static constexpr std::string_view IS_LVL_UP = "is_lvl_up";
  static constexpr std::string_view HEALTH = "health";
  static constexpr std::string_view LAST_WEAPON = "last_weapon";
  static constexpr std::string_view LAST_EXPLOSIVE = "last_exp";
  // The text differs from the constant's name, so look for "player_stats_save" when searching
  // stored data. TOTAL_PLAYER_STATS is a separate key with a value of its own.
  static constexpr std::string_view PLAYER_STATS_MODIFIED = "player_stats_save";
  static constexpr std::string_view TOTAL_PLAYER_STATS = "total_stats";
  static constexpr std::string_view INVENTORY = "inventory";
  static constexpr std::string_view CUSTOMIZATION = "customization";
  static constexpr std::string_view QUICK_BAR = "quick_bar";
  static constexpr std::string_view REC_WEAPON = "recommended_weapon";
  static constexpr std::string_view CURRENT_CHARACTER = "cur_char";
  // Quests.
  static constexpr std::string_view QUESTS = "quests";
  static constexpr std::string_view COMPLETED_QUESTS = "completed_quests";
  static constexpr std::string_view LAST_QUEST_DIFFICULTY_SEQUENCE_ID = "last_diff_seq_id";
  static constexpr std::string_view CURRENT_QUEST_ID = "curr_q_id";
  // Settings.
  static constexpr std::string_view SET_PLAYMUSIC = "set_playmusic";
  static constexpr std::string_view SET_PLAYSFX = "set_playsfx";
  static constexpr std::string_view SET_AUTOFIRE = "set_autofire";
  static constexpr std::string_view SET_SHADOWS = "set_shadows";
  static constexpr std::string_view SET_AIMSENS = "set_aimsens";
  // Paid quick-bar slots.
  static constexpr std::string_view IS_PAID_WEAPON_SLOT_UNLOCKED = "unl_weap_slot";
  static constexpr std::string_view IS_PAID_BOOST_SLOT_UNLOCKED = "unl_boost_slot";
  // The key of the first boost slot, "unl_boost_slot", is a prefix of this one, so keys have to be
  // compared whole; a prefix match would take one slot for the other.
  static constexpr std::string_view IS_PAID_BOOST_2_SLOT_UNLOCKED = "unl_boost_slot_2";
  // Account.
  static constexpr std::string_view UPGRADED = "upg";
  static constexpr std::string_view DATE_JOINED = "date_join";
  static constexpr std::string_view NAME_CHG_TIMES = "name_times";
  // This text shares no word with the constant's name. It is the key itself, so it has to stay
  // exactly as spelled for stored values to be found.
  static constexpr std::string_view LIEK_REWARD_RECEIVED = "kw3_lajkowal_male_strony";

  // Menus and tutorial.
  static constexpr std::string_view CUR_TUTORIAL_QUEUE = "cur_tut_queue";
  static constexpr std::string_view CUR_TUTORIAL_STEP = "cur_tut_step";
  static constexpr std::string_view TUT_FINISHED = "tut_finish";
  static constexpr std::string_view TUT_PART_STORE = "tut_part_store";
  static constexpr std::string_view TUT_HINTS = "tut_hints";
  static constexpr std::string_view HARDWARE_ANALYTCIS = "hw_analytics";
  static constexpr std::string_view GAME_SERVICES_WAS_CONNECTED = "gs_was_connected";
  static constexpr std::string_view DAILY_REWARDS = "daily_rewards";
  static constexpr std::string_view DAILY_LAST_DATE = "daily_rewards_last_date";
  // Store and ads.
  static constexpr std::string_view ACHIEVEMENTS = "achivs";
  static constexpr std::string_view DAILY_CHALLENGES = "daily_chal";
  static constexpr std::string_view LAST_DAILY_CHALLENGE_DATE = "last_date_daily";
  static constexpr std::string_view START_AD_SHOWN_VANTOR = "last_ad_start_vantor";
  // Social.
  static constexpr std::string_view WAS_APP_RATED = "was_rated";
  static constexpr std::string_view RATE_ASK_LATER = "ask_later";
  static constexpr std::string_view SHOW_RATE_POPUP_NOW = "show_popup_now";
  static constexpr std::string_view FB_LIKE_CLICKED = "fb_like_clicked";
  static constexpr std::string_view FB_SHARE_CLICKED = "fb_share_clicked";
  static constexpr std::string_view FB_LIKE_LATER = "fb_like_later";
  static constexpr std::string_view FB_SHARE_LATER = "fb_share_later";
  static constexpr std::string_view COUNTRY_CODE = "country_code";
  // Multiplayer.
  static constexpr std::string_view NETWORK_LAST_MAP = "network_last_map";
  static constexpr std::string_view NETWORK_LAST_REGION = "network_last_region";

  // Keys of the obscured local preferences.
  static constexpr std::string_view LOGIN_EMAIL = "log_email";
  static constexpr std::string_view LOGIN_PASS = "log_pass";
  static constexpr std::string_view LOGIN_TYPE = "login_type";
  static constexpr std::string_view GUEST_ID = "guest_id";
  // NETWORK_LAST_ROOM_ID is defined from this constant, so a new text here moves both names, and a
  // value written under one is overwritten by a write under the other.
  static constexpr std::string_view NETWORK_LAST_ERR = "network_last_err";
  // The read-only-data key of the ads flag.
  static constexpr std::string_view ADS = "fp";
  // Keys of the backend's per-player data.
  static constexpr std::string_view PLAYER_SCORE = "player_score";
  static constexpr std::string_view NETWORK_PLAYER_NAME = "network_player_name";

  // Reserved: nothing reads or writes them.
  static constexpr std::string_view AVAILABLE_WEAPONS = "avaliable_weap";
  static constexpr std::string_view LAST_QUEST_ID = "last_quest_id";
  static constexpr std::string_view ITEM_DB = "it_db";
  static constexpr std::string_view LOOT_ITEMS = "loot_db";
  static constexpr std::string_view LOCATION_DB = "loc_db";
  static constexpr std::string_view PLAYER_INFO = "player_info";
  static constexpr std::string_view PREVIOUS_INCREASE = "prev_incr";
  static constexpr std::string_view SET_AUTOBUYAMMO = "set_autobuy_ammo";
  static constexpr std::string_view RATE_NO_THANKS = "no_thanks";
  static constexpr std::string_view PROMPT_FOR_RATE_AFTER_MISSIONS = "prompt_rate_missions";
  static constexpr std::string_view START_AD_SHOWN_ADC = "last_ad_start_adc";
  static constexpr std::string_view FAILED_AD_SHOWN_VANTOR = "game_fail_ad_start_vantor";
  static constexpr std::string_view START_AD_SHOWN_ADMOB = "last_ad_start_admob";
  static constexpr std::string_view INIT_CLOUD_PLAYERNAME = "cloud_player_name_init";
  static constexpr std::string_view IS_VIP = "vip";
  static constexpr std::string_view CURRENT_GAME_TYPE = "cur_game_type";
  static constexpr std::string_view CURRENT_NETOWRK_GAME_MODE = "cur_game_mode";
  static constexpr std::string_view CURRENT_LOADING_MAP = "cur_map";
  // One preference under two names.
  static constexpr std::string_view NETWORK_LAST_ROOM_ID = NETWORK_LAST_ERR;
};

// The plain ints and texts can be used in constant expressions, such as array sizes. The obscured
// numbers are const objects, not constexpr, so they can only be read at run time.
struct SaveManager::DefaultValues {
  static constexpr int MAX_ENEMIES_ON_SCREEN = 9;
  static constexpr int END_SPAWN_TIME = 15;
  static constexpr int MAX_MAIN_QUESTS_SHOW = 5;
  // Forms a range with MAX_MAIN_QUESTS_SHOW, here 2 to 5; keep this one the smaller when changing
  // either.
  static constexpr int MIN_MAIN_QUESTS_SHOW = 2;
  // The quest a mission starts with when none was stored: the tutorial's, the one quest a new
  // player's list always holds (the missions' quest list names it by this value).
  static constexpr std::string_view DEFAULT_QUEST_ID = "kill_amount_-1";
  static constexpr std::string_view HEALTH_ITEM_ID = "health_25";
  static constexpr std::string_view MINE_ITEM_ID = "mine";
  // Has the same text as MINE_ITEM_ID but is a separate literal. Renaming the item means changing
  // both, or the default explosive would name a different item from MINE_ITEM_ID.
  static constexpr std::string_view DEFAULT_EXPLOSIVE = "mine";
  static constexpr std::string_view ANDROID_APP_ID = "todo";

  // Links and store ids come from the build's settings (engine::Settings); empty when unset.
  static std::string FB_PAGE_PREFIX();
  // These return a new string by value on each call. Keep the result in a std::string: a
  // string_view made directly from the call dangles once the statement ends.
  static std::string FB_PAGE_ID();
  static std::string APPLE_APP_ID();
  static std::string PP_URL();
  static std::string SUPPORT_URL();
  static std::string TOS_URL();
  static std::string FB_PAGE_URL();
  static std::string GP_MARKET_PUB_URL();
  static std::string APP_STORE_PUB_URL();
  static std::string GP_APP_URL();
  static std::string APP_STORE_APP_URL();
  static std::string WIN_STORE_PUB_URL();
  static std::string WIN_STORE_REVIEW_URL();
  static std::string PING_CHECK();

  // Held obscured in memory; they never change.
  static inline const engine::ObscuredInt MAX_CHARS_NAME{15};
  // The inline keyword gives every source file that includes this header the same single object,
  // so including it in many places causes no duplicate definitions.
  static inline const engine::ObscuredFloat INPUT_LERP{6.0f};
  static inline const engine::ObscuredFloat WALK_SPEED{4.25f};
  static inline const engine::ObscuredInt HUD_SLOT_UNLOCK{25};
  static inline const engine::ObscuredInt NAME_CHANGE{20};
  static inline const engine::ObscuredInt REVIVE_PRICE{15};
  static inline const engine::ObscuredInt ACTION_REWARD{10};
  static inline const engine::ObscuredInt BASE_HP_UPG_INCREASE{10};
  static inline const engine::ObscuredInt BASE_HP_UPG_PRICE{1500};
  static inline const engine::ObscuredInt BASE_MINE_UPG_INCREASE{50};
  static inline const engine::ObscuredInt BASE_MINE_UPG_PRICE{2000};
  // Its price is BASE_DMG_UPG_PRICE, which comes after the two BASE_AMMO_UPG values, so match
  // increases to prices by name and not by position.
  static inline const engine::ObscuredInt BASE_DMG_UPG_INCREASE{15};
  static inline const engine::ObscuredInt BASE_AMMO_UPG_INCREASE{30};
  static inline const engine::ObscuredInt BASE_AMMO_UPG_PRICE{2000};
  static inline const engine::ObscuredInt BASE_DMG_UPG_PRICE{5000};
  static inline const engine::ObscuredInt PICKUP_ITEM_UPGRADE_CAP{5};
  static inline const engine::ObscuredInt PICKUP_ITEM_PURCHASE_AMOUNT{1};
  // Short names recur across the nested structs with different types: SaveSettings::CASH is the
  // key "cash", this is the number 8000 and SpriteSizes::CASH is a size of 97 by 85. Always
  // qualify them.
  static inline const engine::ObscuredInt CASH{8000};
  static inline const engine::ObscuredInt GOLD{15};
  static inline const engine::ObscuredInt XP{0};
  // Belongs with XP 0 and LVL 1 as one starting state. Raising the starting XP to 1000 or more
  // would begin the game with this figure already reached.
  static inline const engine::ObscuredInt NEXT_LVL_UP{1000};
  static inline const engine::ObscuredInt LVL{1};
  static inline const engine::ObscuredInt HEALTH{300};
  // A number, whereas DEFAULT_EXPLOSIVE is a text id, so the two cannot be looked up in the same
  // way.
  static inline const engine::ObscuredInt DEFAULT_WEAPON_ID{1};
  static inline const engine::ObscuredInt RESPAWN_PRICE{1};
  static inline const engine::ObscuredInt MAX_EXPLOSIVES_ON_SCREEN{4};
  static inline const engine::ObscuredFloat TIME_TO_AUTO_PICKUP{5.0f};
  static inline const engine::ObscuredInt HEADSHOT_REWARD{5};
  static inline const engine::ObscuredInt MELEE_REWARD{30};
};

namespace save_manager_detail {
// A colour from channels of 0-255.
constexpr engine::Color Rgba(int r, int g, int b, int a) {
  // The casts come before the division because dividing ints would give 0 for every channel from 0
  // to 254. For example, 115 becomes 115 / 255 = about 0.451. Channels are not clamped: 300 would
  // give about 1.18.
  return engine::Color(static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f,
                       static_cast<float>(b) / 255.0f, static_cast<float>(a) / 255.0f);
}
}  // namespace save_manager_detail

struct SaveManager::Colors {
  // The function lives outside the struct because a class's own constexpr member functions cannot
  // be called in the initialisers of its static constants: their bodies count as defined only once
  // the class is complete. This pointer just gives it a short name here.
  static constexpr auto Rgba = save_manager_detail::Rgba;
  static constexpr engine::Color COLOR_CASH = Rgba(115, 197, 67, 255);
  static constexpr engine::Color COLOR_GOLD = Rgba(255, 193, 69, 255);
  static constexpr engine::Color COLOR_BLACK = Rgba(0, 0, 0, 255);
  static constexpr engine::Color COLOR_WHITE = Rgba(255, 255, 255, 255);
  static constexpr engine::Color COLOR_RED = Rgba(214, 20, 40, 255);
  static constexpr engine::Color COLOR_RED_2 = Rgba(182, 19, 19, 255);
  static constexpr engine::Color COLOR_RED_HP = Rgba(249, 0, 0, 255);
  static constexpr engine::Color COLOR_RED_TAB = Rgba(167, 1, 1, 255);
  // Differs from COLOR_CASH only in the green channel, 191 against 197, so the two are close to
  // the eye but do not compare equal.
  static constexpr engine::Color COLOR_GREEN = Rgba(115, 191, 67, 255);
  static constexpr engine::Color COLOR_GREEN_HP = Rgba(90, 188, 30, 255);
  // Equal in value to COLOR_RED_HP yet independent of it: changing one leaves the other alone, and
  // code that compares colours cannot tell them apart.
  static constexpr engine::Color COLOR_TEAM_RED = Rgba(249, 0, 0, 255);
  static constexpr engine::Color COLOR_TEAM_BLUE = Rgba(21, 161, 255, 255);
  static constexpr engine::Color COLOR_XP = Rgba(27, 134, 210, 255);
};

struct SaveManager::INTS {
  static inline const engine::ObscuredInt STORY_QUEST_XP_MULTIPLIER{40};
};

struct SaveManager::STRINGS {
  // The leading space is part of the text, so it can follow a number directly: "35" becomes "35
  // ms". PERCENT has no space and gives "35%".
  static constexpr std::string_view MILIS = " ms";
  static constexpr std::string_view PRODUCT_NAME = "ASHFANG";
  static constexpr std::string_view TXT_EXT = ".txt";
  static constexpr std::string_view CS_EXT = ".cs";
  static constexpr std::string_view X5 = " x5";
  static constexpr std::string_view X10 = " x10";
  static constexpr std::string_view X = " x";
  static constexpr std::string_view PERCENT = "%";
  // INFINITY itself is a macro of the C library.
  static constexpr std::string_view INFINITY_SIGN = "\u221E";
  // Unlike X, this has no leading space, so text joined with it gets no gap in front of the
  // letter.
  static constexpr std::string_view OWNED = "x";
  static constexpr std::string_view DOLLASIGN = "$";
  static constexpr std::string_view PLUSSIGN = "+";
  static constexpr std::string_view MINUSSIGN = "-";
  static constexpr std::string_view FWD_SLASH = "/";
  // A single char, unlike its neighbours, so it fits calls that take a char delimiter, such as
  // std::getline.
  static constexpr char SEPARATOR_SEMICOLON = ';';
  // Sprite names need not resemble their constants: this one is "revive" and SPRITE_XP is "star".
  // SPRITE_CASH merely happens to match the save key "cash", and the two can change separately.
  static constexpr std::string_view SPRITE_HEADSHOT = "revive";
  static constexpr std::string_view SPRITE_GOLD = "gold_bar";
  static constexpr std::string_view SPRITE_CASH = "cash";
  static constexpr std::string_view SPRITE_XP = "star";
};

struct SaveManager::PATH {
  static constexpr std::string_view ZOMBIE_PREFABS = "ZombieAnimated/";
  static constexpr std::string_view WEAPONS_PREFABS = "WeaponPrefabs/";
  // Has no trailing slash, while the two prefab folders end in one and can take a name directly.
  // Add a separator when building a path from this.
  static constexpr std::string_view RESOURCES = "Resources";
};

struct SaveManager::TAGS {
  static constexpr std::string_view WEAPON_MESHES = "WeaponsMeshes";
};

struct SaveManager::SpriteSize {
  std::string SpriteName;
  int X = 0;
  int Y = 0;

  SpriteSize() = default;
  // Leaves SpriteName empty. As the constructor is not explicit, a braced pair such as {97, 85}
  // converts to a SpriteSize.
  SpriteSize(int x, int y) : X(x), Y(y) {}
  // The name is taken by value and moved into place, so a caller passing a temporary string pays
  // for no copy.
  SpriteSize(std::string spriteName, int x, int y) : SpriteName(std::move(spriteName)), X(x), Y(y) {}
  // Compares the name as well as both numbers. SpriteSizes::GOLD equals SpriteSizes::CASH, as both
  // are nameless and 97 by 85, but a named 97 by 85 equals neither.
  bool operator==(const SpriteSize&) const = default;
};

struct SaveManager::SpriteSizes {
  // Const and not constexpr, because the constructors of SpriteSize are not constexpr. SpriteSize
  // also has to be fully defined above this point, since these are whole objects.
  static inline const SpriteSize GOLD{97, 85};
  static inline const SpriteSize CASH{97, 85};
  static inline const SpriteSize XP{120, 120};
  static constexpr std::string_view SPRITE_AMMO = "ammo_ui";
  static constexpr std::string_view SPRITE_TIME = "167";
  static constexpr std::string_view SPRITE_AMNT = "158";
};

struct SaveManager::StoreSpriteSetting {
  // One and zero are the neutral scale and offset. A zero scale would flatten whatever it is
  // applied to, so an untouched setting must not start there.
  engine::Vector3 Scale{1, 1, 1};
  engine::Vector3 Position{0, 0, 0};
  // The member has the same name as its type, so the type is written with SaveManager:: in front;
  // unqualified, the name would change meaning inside the struct, which C++ does not allow.
  SaveManager::SpriteSize SpriteSize;
};
