// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "app/FarsweepApp.h"
#include "lumisca/Version.h"
#include "tests/support/TestApplication.h"

namespace {

// The window carries the application id that names the desktop entry, the metainfo and the
// icons (the Wayland app id), and the class name the desktop entry's StartupWMClass matches.
TEST(AppIdentity, DesktopFileNameIsTheApplicationId) {
    CTestApplication<CFarsweepApp> app;
    EXPECT_EQ(QGuiApplication::desktopFileName().toStdString(), kLumiscaAppId);
    EXPECT_EQ(QCoreApplication::applicationName().toStdString(), "Lumisca");
}

}  // namespace
