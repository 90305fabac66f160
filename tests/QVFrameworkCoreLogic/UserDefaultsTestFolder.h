#pragma once

#include "Platform/Foundation/UserDefaults.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <stdlib.h>

namespace StorageTesting {

// Points the user defaults at a fresh folder for the test and removes it afterwards.
class UserDefaultsFolderTest : public testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/orvane-defaults-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        m_folder = pattern;
        Foundation::UserDefaults::setPreferencesDirectory(m_folder);
    }
    void TearDown() override
    {
        Foundation::UserDefaults::setPreferencesDirectory(std::nullopt);
        std::filesystem::remove_all(m_folder);
    }
    std::filesystem::path m_folder;
};

} // namespace StorageTesting
