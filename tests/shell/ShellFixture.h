// What the shell tests share: a headless engine on a fixture asset folder, the store on
// a file in a fresh temp folder, and an SDK that starts uninitialised.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "platform/sdk/Sdk.h"
#include "platform/store/Prefs.h"
#include "platform/testing/Harness.h"
#include "platform/testing/TempFolder.h"

namespace cr::test {

class ShellTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Prefs::Open(data_ / "prefs.json");
    Sdk::Reset();
  }
  void TearDown() override {
    harness_.reset();
    Sdk::Reset();
    Prefs::Close();
  }
  // A fixture folder under tests/shell/data, or the shipped assets for "".
  testing::Harness& Boot(const std::string& fixture = "", double fixedDt = 1.0 / 60) {
    const std::string dir = fixture.empty() ? std::string(CELLRALLY_ASSETS_DIR)
                                            : std::string(CELLRALLY_TEST_DATA_DIR) + "/" + fixture;
    harness_.reset();  // one engine at a time
    harness_ = std::make_unique<testing::Harness>(dir, fixedDt);
    return *harness_;
  }
  testing::Harness& h() { return *harness_; }

  TempFolder data_;
  std::unique_ptr<testing::Harness> harness_;
};

}  // namespace cr::test
