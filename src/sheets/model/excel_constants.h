// The spreadsheet's own enumeration values, as the sheet writers pass them.
#pragma once

namespace corvane {

// Alignment
inline constexpr int xlGeneral = 1;
// FileValue in range.cpp looks these up by exact value, so only values that appear in its tables
// are accepted.
inline constexpr int xlLeft = -4131;
// xlCenter, xlJustify and xlDistributed serve both horizontal and vertical alignment, so each
// appears in both lookup tables of range.cpp.
inline constexpr int xlCenter = -4108;
inline constexpr int xlRight = -4152;
inline constexpr int xlFill = 5;
inline constexpr int xlJustify = -4130;
inline constexpr int xlCenterAcrossSelection = 7;
inline constexpr int xlDistributed = -4117;
// xlTop and xlBottom are vertical alignments only; xlBottom is what VerticalAlignment() reports
// for a stored value its table lacks.
inline constexpr int xlTop = -4160;
inline constexpr int xlBottom = -4107;

// Orientation
inline constexpr int xlHorizontal = -4128;
inline constexpr int xlVertical = -4166;
inline constexpr int xlUpward = -4171;
inline constexpr int xlDownward = -4170;

// Borders: index and weight
inline constexpr int xlEdgeLeft = 7;
// BorderFormat::SetWeight accepts exactly the indexes from xlEdgeLeft to xlInsideHorizontal, so
// these six must stay consecutive.
inline constexpr int xlEdgeTop = 8;
inline constexpr int xlEdgeBottom = 9;
inline constexpr int xlEdgeRight = 10;
inline constexpr int xlInsideVertical = 11;
inline constexpr int xlInsideHorizontal = 12;
inline constexpr int xlHairline = 1;
inline constexpr int xlThin = 2;
inline constexpr int xlMedium = -4138;
inline constexpr int xlThick = 4;

// Colours
inline constexpr int xlColorIndexAutomatic = -4105;
inline constexpr int xlColorIndexNone = -4142;

// Application state
inline constexpr int xlCalculationManual = -4135;
// Equal to xlColorIndexAutomatic, so the two cannot both be cases of one switch.
inline constexpr int xlCalculationAutomatic = -4105;
inline constexpr int xlNormal = -4143;
inline constexpr int xlMinimized = -4140;
inline constexpr int xlMaximized = -4137;

}  // namespace corvane
