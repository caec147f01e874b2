#pragma once
// The look of a phase: every themed part of the stage (characters, item backgrounds, decorations) is an
// array indexed by this value.
enum class Theme : int {
    NORMAL = 0,
    HORROR = 1,
};

constexpr int kThemeCount = 2;

constexpr int themeIndex(Theme theme) { return static_cast<int>(theme); }
