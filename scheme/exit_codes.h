#pragma once

// The codes both programs end with. They live in the engine core, the lowest floor both shells
// stand on that knows the one refusal with a code of its own: a picture of more than 32 colours
// (TooManyColoursError, from the scheme's model).

namespace kanvik {

inline constexpr int kExitDone = 0;
inline constexpr int kExitTooManyColours = 1;
inline constexpr int kExitUsage = 2;    // a command line that cannot be used
inline constexpr int kExitFailure = 3;  // any other error: a file not read or not written

}  // namespace kanvik
