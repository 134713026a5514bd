#pragma once

// A build-time switch to draw glass and background blur flat. Off: surfaces draw their tint and
// border, and the background image view blurs.
namespace MaterialFidelity {

inline constexpr bool isFlat = false;

} // namespace MaterialFidelity
