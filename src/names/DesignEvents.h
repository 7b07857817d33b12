#pragma once
// The analytics design events, all sent by the tutorial through the analytics service.

namespace wr::names::designEvent {

inline constexpr char Start[] = "Totorial:Start";                 // the tutorial starts
inline constexpr char Tutorials01[] = "Totorial:UI_Tutorials01";  // an explanation panel opens
inline constexpr char Tutorials02[] = "Totorial:UI_Tutorials02";
inline constexpr char Tutorials03[] = "Totorial:UI_Tutorials03";
inline constexpr char End[] = "Totorial:End";  // a result panel opens, won or lost

}  // namespace wr::names::designEvent
