#pragma once

// Joins the match's pieces to one another: the networked player's calls into the feed, the
// spectator, the flags, the results and the match controller, and the questions the results
// panel and the spectator ask of them. The match controller runs it when it wakes.
class MatchPieces {
 public:
  static void Connect();
};
