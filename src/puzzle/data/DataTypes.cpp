// Registers the level records and enumerations, so scenes and level asset files author
// them (enumerations by name).
#include "platform/scene/TypeRegistry.h"
#include "puzzle/data/FloorData.h"
#include "puzzle/data/LevelData.h"
#include "puzzle/data/LevelLimits.h"
#include "puzzle/data/LevelScriptable.h"
#include "puzzle/data/MainTrayData.h"
#include "puzzle/data/PieceColor.h"
#include "puzzle/data/PieceType.h"
#include "puzzle/data/RecordAsset.h"

namespace cr {

// What a level file may hold is decided by the LevelScriptable registration below, since
// LoadRecordAsset reads through the record's Codec. It returns a new record on each call, after
// the fixups have run.
std::shared_ptr<LevelScriptable> LevelScriptable::LoadFromFile(const std::string& fullPath) {
  return LoadRecordAsset<LevelScriptable>(fullPath);
}

std::shared_ptr<LevelsData> LevelsData::LoadFromFile(const std::string& fullPath) {
  return LoadRecordAsset<LevelsData>(fullPath);
}

// The static reference adds FloorData to the registry once, on the first call, and each later call
// returns a builder on the same TypeInfo. The fields registered here and those of the board module
// therefore meet in one record, whichever side runs first.
TypeBuilder<FloorData> FloorDataType() {
  static TypeInfo& info = TypeRegistry::Get().Add("FloorData", typeid(FloorData));
  return TypeBuilder<FloorData>(info);
}

CR_REGISTER_TYPES(LevelRecords) {
  // Files hold these names, so renaming one breaks the assets that use it, while the number behind
  // it is also the index into a level's colors.
  RegisterEnum<PieceColor>("PieceColor", {{"Red", PieceColor::Red},
                                          {"Blue", PieceColor::Blue},
                                          {"Green", PieceColor::Green},
                                          {"Pink", PieceColor::Pink},
                                          {"Brown", PieceColor::Brown},
                                          {"Yellow", PieceColor::Yellow},
                                          {"Cyan", PieceColor::Cyan},
                                          {"Purple", PieceColor::Purple}});
  // Must stay in step with PieceColor above: ToTrayColor and ToPieceColor cast the number, so a
  // colour added to one list needs the same name and value in the other.
  RegisterEnum<TrayColor>("TrayColor", {{"Red", TrayColor::Red},
                                        {"Blue", TrayColor::Blue},
                                        {"Green", TrayColor::Green},
                                        {"Pink", TrayColor::Pink},
                                        {"Brown", TrayColor::Brown},
                                        {"Yellow", TrayColor::Yellow},
                                        {"Cyan", TrayColor::Cyan},
                                        {"Purple", TrayColor::Purple}});
  RegisterEnum<PieceType>("PieceType", {{"Normal", PieceType::Normal}, {"Dead", PieceType::Dead}, {"Wire", PieceType::Wire}});

  // timeRatio has no range here. With a bestTime of 20, a ratio of 0.5 gives the tray a budget of
  // 10 seconds.
  RegisterRecord<MainTrayData>("MainTrayData")
      .Field("mainTrayColor", &MainTrayData::mainTrayColor)
      .Field("timeRatio", &MainTrayData::timeRatio);

  // connectedFloorInt is an index, so its upper bound is one below the floor limit: 0 to 99 for
  // 100 floors. The partner stack and the live pieces are left out because their types belong to
  // the board module.
  FloorDataType()
      .Field("coinColor", &FloorData::coinColor)
      .Field("pieceType", &FloorData::pieceType)
      .Field("coinCount", &FloorData::coinCount, {1, MaxPiecesPerFloor})
      .Field("isConnected", &FloorData::isConnected)
      .Field("connectedFloorInt", &FloorData::connectedFloorInt, {0, MaxFloorsPerStack - 1})
      .Field("connectedWire", &FloorData::connectedWire)
      .Field("immovable", &FloorData::immovable);

  // The lower bound of 1 on mainTraydata means a level lists at least a head tray, which
  // LevelManager makes the active one.
  RegisterRecord<LevelScriptable>("LevelScriptable")
      .Field("bestTime", &LevelScriptable::bestTime, {.min = 0})
      .Field("piecePrefab", &LevelScriptable::piecePrefab)
      .Field("floorPrefab", &LevelScriptable::floorPrefab)
      .Field("mainTrayPrefab", &LevelScriptable::mainTrayPrefab)
      .Field("secondaryTrayPrefab", &LevelScriptable::secondaryTrayPrefab)
      .Field("colors", &LevelScriptable::colors)
      .Field("mainTraydata", &LevelScriptable::mainTraydata, {1, MaxMainTrays})
      .Field("secondaryTrayCount", &LevelScriptable::secondaryTrayCount, {1, MaxHoldingTrays});

  RegisterRecord<LevelData>("LevelData")
      .Field("levelScriptable", &LevelData::levelScriptable)
      .Field("hasUnlockable", &LevelData::hasUnlockable)
      .Field("unlockableImg", &LevelData::unlockableImg)
      .Field("unlockableImgBG", &LevelData::unlockableImgBG)
      .Field("unlockableName", &LevelData::unlockableName)
      .Field("tutInfo", &LevelData::tutInfo);

  RegisterRecord<LevelsData>("LevelsData").Field("levels", &LevelsData::levels);
}

}  // namespace cr
