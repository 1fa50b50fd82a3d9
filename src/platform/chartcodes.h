#pragma once

// The chart control's codes (types, axes, styles and value labels) apart
// from the control, so that code that only describes a chart needs no widget.

namespace platform {

struct ChartCodes {
  // Chart types.
  static constexpr int kBar2d = 1;
  static constexpr int kLine2d = 3;
  static constexpr int kArea2d = 5;
  // Axis ids.
  static constexpr int kAxisX = 0;  // the category axis
  static constexpr int kAxisY = 1;  // the value axis
  // Label alignment and orientation of the category axis.
  static constexpr int kAlignLeft = 0;
  static constexpr int kAlignRight = 1;
  static constexpr int kAlignCenter = 2;
  static constexpr int kHorizontal = 0;
  static constexpr int kVertical = 1;
  // Fill, frame, brush and pen styles.
  static constexpr int kFillNone = 0;
  static constexpr int kFillBrush = 1;
  static constexpr int kFrameNone = 0;
  static constexpr int kFrameSingleLine = 1;
  static constexpr int kFrameDoubleLine = 2;
  static constexpr int kFrameThickInner = 3;
  static constexpr int kBrushNull = 0;
  static constexpr int kBrushSolid = 1;
  static constexpr int kPenSolid = 1;
  static constexpr int kPenDashed = 2;
  // Value labels of a series' points.
  static constexpr int kLabelNone = 0;
  static constexpr int kLabelCenter = 3;
  static constexpr int kComponentValue = 1;
  static constexpr int kFontBold = 1;
};

}  // namespace platform
