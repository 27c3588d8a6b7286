#pragma once

#include "engine/Ref.h"
#include "ui/UITexture.h"

#include <string>
#include <utility>

// One row of the match scoreboard. The match fills it from a networked player (room nickname,
// backend ID, kills, deaths, experience score and match cash); the scoreboard sets the icon and
// the VIP mark.
struct PlayerStatInfo {
  engine::Ref<ui::UITexture> PlayerIcon;
  bool IsVip = false;
  std::string PlayerName;
  std::string PlayerID;
  int Kills = 0;
  int Deaths = 0;
  int Score = 0;
  int Cash = 0;

  PlayerStatInfo() = default;
  PlayerStatInfo(std::string name, std::string id, int kills, int deaths, int score, int cash)
      : PlayerName(std::move(name)), PlayerID(std::move(id)), Kills(kills), Deaths(deaths), Score(score), Cash(cash) {}
};
