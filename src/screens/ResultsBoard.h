// ResultsBoard: what the result panel asks of the results leaderboard: rank its rows
// around the player's place and finish time. The leaderboard implements it; a scene
// without one shows the result panel with no rows filled.
#pragma once

namespace cr {

class ResultsBoard {
 public:
  virtual ~ResultsBoard() = default;
  // `rank` is the player's place, 1 to the number of rows; `finishTime` in seconds.
  virtual void AssignLeaderboardRanks(int rank, float finishTime) = 0;
};

}  // namespace cr
