// LevelLoop: the level numbers over laps and the names of the scenes that play them.
//
// A fixed set of level scenes plays in an endless loop: the first lap plays scenes 1..T, every
// later lap skips the first five and plays 6..T again, while the level number the player sees
// keeps growing. Every fifth level number is a gift level. With T = 35:
//   lap 0: scene s is level s;   lap k >= 1: scene s is level s + k * (T - 5).
//
// Every level scene the game loads is named here (loadLevelScene), so a bad saved lap or level
// can never ask for a scene that does not exist: the number is brought back into the loop, and a
// scene missing from the content falls back to one that is there, each time with a log line.
#pragma once

#include <string>
#include <string_view>

namespace eng {
class Engine;
class Store;
}  // namespace eng

namespace game {

inline constexpr int kLevelScenes = 35;
// Scenes 1..5 are played in the first lap only.
inline constexpr int kFirstLapOnlyScenes = 5;
inline constexpr std::string_view kLevelPrefix = "HLevel";
inline constexpr std::string_view kShorterLevelPrefix = "SLevel";

// T from "totalScene". Absent, or too small for a loop that skips five scenes (a launch straight
// into a level on a fresh store), it reads as the game's 35, so level numbers stay right.
int totalScenes(const eng::Store* store);

// The level number of scene `scene` in lap `lap` (a lap below 1 counts as lap 0 would:
// s + lap * T), kept inside the int range.
int levelNumber(int scene, int lap, int total);

// The scene number that plays level `level` in lap `lap`, as the shop finds its way back.
int sceneOfLevel(int level, int lap, int total);

// The level scene that follows the gift scene entered after level `previousLevel` in lap `lap`;
// `startsNewLap` is set when the loop wraps (the caller stores "Lap" + 1).
int sceneAfterGift(int previousLevel, int lap, int total, bool& startsNewLap);

// Brings a scene number into the loop: below 1 -> 1; beyond T -> its place in the later laps'
// scenes 6..T.
int sceneInLoop(int scene, int total);

// "SLevel" + n when `shorterLevel`, else "HLevel" + n, for a scene number brought into the loop.
// When that scene is not in the content it falls back to "HLevel" + n, then to "HLevel1". Logs
// each correction it had to make.
std::string levelSceneName(eng::Engine& engine, bool shorterLevel, int scene, int total);

// Loads levelSceneName(...) at the end of the frame.
void loadLevelScene(eng::Engine& engine, bool shorterLevel, int scene, int total);

}  // namespace game
