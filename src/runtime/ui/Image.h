#pragma once
// A solid rectangle, optionally with rounded corners, optionally filled only in part from one
// side (health bars, countdowns).
#include "runtime/ui/Graphic.h"

namespace runtime::ui {

enum class ImageType { Simple, Filled };
enum class FillOrigin { Left, Right };

class Image : public Graphic {
public:
    ImageType Type = ImageType::Simple;
    FillOrigin Origin = FillOrigin::Left;

    /// Share of the width drawn when Filled, 0..1 (clamped).
    float FillAmount() const { return _fillAmount; }
    void SetFillAmount(float amount);
    /// Corner radius at multiplier 1, canvas units.
    float CornerRadius() const { return _cornerRadius; }
    void SetCornerRadius(float units);
    /// Divides the corner radius: larger values draw smaller corners.
    float PixelsPerUnitMultiplier() const { return _pixelsPerUnitMultiplier; }
    void SetPixelsPerUnitMultiplier(float multiplier) { _pixelsPerUnitMultiplier = multiplier; }

protected:
    void Populate(std::vector<UIQuad>& out, const UIRect& area, Color color) const override;

private:
    float _fillAmount = 1;
    float _cornerRadius = 0;
    float _pixelsPerUnitMultiplier = 1;
};

}  // namespace runtime::ui
