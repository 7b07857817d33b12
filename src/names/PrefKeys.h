#pragma once
// The keys of the preference store. Every read and write of a preference names its key
// through these constants, so that a misspelt key cannot slip in. The stored strings are
// bindings: stored files rely on them, odd spellings included ("SeverTime", "Teloranc");
// only the C++ names are free to read well.

namespace wr::names::pref {

inline constexpr char TutorialPassed[] = "TotPas";        // int: the tutorial was played through
inline constexpr char Token[] = "Token";                  // text: the bearer token (a credential)
inline constexpr char Username[] = "Username";            // text: the player's user id
inline constexpr char DisplayName[] = "Displayname";      // text: the display name
inline constexpr char Gold[] = "gold";                    // int: gold as last read from the server
inline constexpr char Tag[] = "Tag";                      // text: the friend code, base 36
inline constexpr char ClockOffset[] = "Teloranc";         // float: server time minus local time, seconds
inline constexpr char ServerTime[] = "SeverTime";         // text date: server time at the last start-up
inline constexpr char SinglePlayTry[] = "SinglePlayTry";  // int: single-play tries left
inline constexpr char LastEnterSinglePlayTime[] = "LastEnterSinglePlayTime";  // text date
inline constexpr char Mute[] = "Mute";                                        // int: 1 sound off, 0 on
inline constexpr char Rate[] = "Rate";                                        // int: the rating prompt was answered
inline constexpr char LastSeenRatePanel[] = "LastSeenRatePanel";              // int: matches played at the last prompt
inline constexpr char NewsLastId[] = "NewsLastId";                            // text: id of the news item last shown
inline constexpr char LoginStartedAt[] = "LoginStartedAt";  // text date: the account-link button, empty once used
// The settings panel's choices. The config file and flags override the palette at start.
inline constexpr char Palette[] = "Palette";              // text: "normal", "colorblind", "high-contrast", "dark"
inline constexpr char ReducedMotion[] = "ReducedMotion";  // int: 1 rows and panels appear at once, 0 they move
inline constexpr char ScoreMarks[] = "ScoreMarks";  // int: 1 a shape beside each score's colour; absent: by palette
inline constexpr char ChosenLeague[] = "ChosenLeague";    // int: the league card a match was last asked from

}  // namespace wr::names::pref
