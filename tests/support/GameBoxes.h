// The three boxes the game opens over its window, as parameters of the tests
// that check where a window manager or compositor puts them.
#pragma once

#include "AboutInfo.h"
#include "Hlavni_f.h"

#include <gtest/gtest.h>

#include <array>
#include <ostream>
#include <string>

namespace kostickovna::testing {

struct Box {
    const char *name;
    void (*open)(THlavni &);
};

inline void PrintTo(const Box &box, std::ostream *os)
{
    *os << box.name;
}

inline const std::array<Box, 3> kGameBoxes{
    Box{"Help", [](THlavni &w) { w.HMenu_NanvodClick(); }},
    Box{"Finished", [](THlavni &) { AboutInfo::ShowInfo(QString::fromUtf8("Hra je dokončená.")); }},
    Box{"About", [](THlavni &w) { w.HMenu_OprogramuClick(); }},
};

inline std::string BoxName(const ::testing::TestParamInfo<Box> &info)
{
    return info.param.name;
}

}  // namespace kostickovna::testing
