#pragma once

namespace kanvik {

/// The refusal of a picture wider or higher than kMaxPictureSide, thrown as OverLimitError.
inline constexpr const char* kPictureTooLargeMessage = "Картинка больше 500 x 500 пикселов";

}  // namespace kanvik
