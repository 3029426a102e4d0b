#pragma once
// Where content sits inside a box: rows top to bottom, columns left to right
// (y grows downwards, so "upper" is the start of the vertical axis).
namespace engine {

enum class Alignment {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

// 0 = start (left / top), 0.5 = centre, 1 = end; axis 0 is horizontal.
constexpr float AlignmentFraction(Alignment a, int axis) {
    const int i = static_cast<int>(a);
    return static_cast<float>(axis == 0 ? i % 3 : i / 3) * 0.5f;
}

}  // namespace engine
