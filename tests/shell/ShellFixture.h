// What the shell tests share: a headless engine on a fixture asset folder, with the store
// on a file in a fresh temp folder.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/sdk/Sdk.h"
#include "platform/store/Prefs.h"
#include "platform/testing/Harness.h"
#include "platform/testing/TempFolder.h"

namespace cr::test {

class ShellTest : public ::testing::Test {
 protected:
  // A fixture folder under tests/shell/data, or the shipped assets for "". The engine's
  // store opens `prefsFile`, as the program's does at launch.
  testing::Harness& Boot(const std::string& fixture = "", double fixedDt = 1.0 / 60) {
    const std::string dir = fixture.empty() ? std::string(CELLRALLY_ASSETS_DIR)
                                            : std::string(CELLRALLY_TEST_DATA_DIR) + "/" + fixture;
    harness_.reset();  // one engine at a time
    harness_ = std::make_unique<testing::Harness>(dir, fixedDt);
    Prefs::Open(prefsFile);
    return *harness_;
  }
  testing::Harness& h() { return *harness_; }
  // A value saved before the game runs, as an earlier launch left it.
  void Stored(const std::string& key, int value) {
    nlohmann::json saved = std::filesystem::exists(prefsFile) ? nlohmann::json::parse(ReadText(prefsFile))
                                                              : nlohmann::json::object();
    saved[key] = value;
    WriteText(prefsFile, saved.dump());
  }

  TempFolder data_;
  std::filesystem::path prefsFile = data_ / "prefs.json";
  std::unique_ptr<testing::Harness> harness_;
};

}  // namespace cr::test
