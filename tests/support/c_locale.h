// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "support/ci.h"

#include <cctype>
#include <clocale>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

namespace torvane::testing {

// The C library's locales of the desktops the program is for.
inline constexpr const char* kDesktopLocales[] = {"fr_FR.UTF-8", "de_DE.UTF-8", "en_US.UTF-8"};

// CI installs every desktop locale and says so with TORVANE_CI; a developer's machine may lack
// some, and the tests that need one then skip.
inline bool desktopLocalesInstalled()
{
    return runningInCi();
}

// Sets every category of the C library's locale, as the application object does from the
// environment at start; puts the previous locale back when it goes.
class ScopedCLocale {
public:
    explicit ScopedCLocale(const char* name)
        : name_(name)
        , previous_(std::setlocale(LC_ALL, nullptr))
        , installed_(std::setlocale(LC_ALL, name) != nullptr)
    {}
    ~ScopedCLocale() { std::setlocale(LC_ALL, previous_.c_str()); }
    ScopedCLocale(const ScopedCLocale&) = delete;
    ScopedCLocale& operator=(const ScopedCLocale&) = delete;

    bool installed() const { return installed_; }
    const std::string& name() const { return name_; }

private:
    std::string name_;
    std::string previous_;
    bool installed_;
};

} // namespace torvane::testing

// Ends the current test when the locale is not installed: a failure in CI, a skip elsewhere.
#define TORVANE_REQUIRE_LOCALE(scopedLocale)                                                       \
    do {                                                                                           \
        if (!(scopedLocale).installed()) {                                                         \
            if (::torvane::testing::desktopLocalesInstalled())                                     \
                FAIL() << "the locale " << (scopedLocale).name()                                   \
                       << " is not installed, though CI generates it";                             \
            GTEST_SKIP() << "the locale " << (scopedLocale).name()                                 \
                         << " is not installed here: enable it in /etc/locale.gen and run "        \
                            "locale-gen as root to run this test";                                 \
        }                                                                                          \
    } while (false)

namespace torvane::testing {

// A test run once under each locale of kCLocales, set for the whole test.
class UnderCLocale : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override
    {
        locale_ = std::make_unique<ScopedCLocale>(GetParam());
        TORVANE_REQUIRE_LOCALE(*locale_);
    }
    void TearDown() override { locale_.reset(); }

private:
    std::unique_ptr<ScopedCLocale> locale_;
};

// The C library's plain locale, then the desktop ones.
inline constexpr const char* kCLocales[] = {"C", kDesktopLocales[0], kDesktopLocales[1],
                                            kDesktopLocales[2]};

// "fr_FR.UTF-8" gives the test name "frFRUTF8".
inline std::string localeTestName(const ::testing::TestParamInfo<const char*>& info)
{
    std::string name;
    for (const char c : std::string_view(info.param)) {
        if (std::isalnum(static_cast<unsigned char>(c)) != 0) {
            name += c;
        }
    }
    return name;
}

} // namespace torvane::testing
