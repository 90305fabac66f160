#pragma once

#include "Platform/Foundation/Files/UserDefaults.h"
#include "Platform/Testing/TemporaryDirectory.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace StorageTesting {

// Points the user defaults at a fresh folder for the test and removes it afterwards.
class UserDefaultsFolderTest : public testing::Test {
protected:
    void SetUp() override { Foundation::UserDefaults::setPreferencesDirectory(m_folder); }
    void TearDown() override { Foundation::UserDefaults::setPreferencesDirectory(std::nullopt); }
    Testing::TemporaryDirectory m_directory { "orvane-defaults" };
    std::filesystem::path m_folder = m_directory.path();
};

} // namespace StorageTesting
