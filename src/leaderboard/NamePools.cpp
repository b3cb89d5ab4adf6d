/*
 * Keeps both pools as compile-time arrays and hands them out as spans, so callers get a view and
 * no copy. RandomNameGenerator gives each span to a cycle that lives as long as the process, which
 * works because the arrays have static storage.
 */
#include "leaderboard/NamePools.h"

#include <array>

namespace cr::NamePools {
namespace {

// The count must follow the list: one name too many does not compile, while one too few leaves an
// empty name at the end, which a cycle would hand out like the others.
constexpr std::array<std::string_view, 115> firstNames = {
    "Aaron",  "Abel",    "Ada",     "Adele",   "Alan",    "Alba",    "Alice",   "Amara",   "Amos",    "Anna",
    "Arlo",   "Asha",    "Axel",    "Bea",     "Bella",   "Ben",     "Bram",    "Bruno",   "Cara",    "Carlos",
    "Cleo",   "Cody",    "Dana",    "Dante",   "Dara",    "Dex",     "Dina",    "Eddie",   "Elena",   "Eli",
    "Ella",   "Emil",    "Enzo",    "Esme",    "Ezra",    "Felix",   "Fern",    "Finn",    "Flora",   "Gael",
    "Gemma",  "Gus",     "Hana",    "Hank",    "Hazel",   "Hugo",    "Ida",     "Ines",    "Ivan",    "Ivy",
    "Jack",   "Jade",    "Jamal",   "Jin",     "Joel",    "Juno",    "Kai",     "Kara",    "Kenji",   "Kira",
    "Lana",   "Leo",     "Lena",    "Levi",    "Lila",    "Luca",    "Lucia",   "Luna",    "Mabel",   "Malik",
    "Mara",   "Marco",   "Maya",    "Milo",    "Mina",    "Nadia",   "Nico",    "Nina",    "Noah",    "Nora",
    "Olive",  "Omar",    "Oscar",   "Otto",    "Paige",   "Pablo",   "Petra",   "Quinn",   "Rafael",  "Rhea",
    "Rosa",   "Ruby",    "Rufus",   "Sam",     "Sara",    "Silas",   "Sofia",   "Stella",  "Theo",    "Tess",
    "Tomas",  "Uma",     "Vera",    "Victor",  "Viola",   "Wade",    "Willa",   "Xavier",  "Yara",    "Yusuf",
    "Zack",   "Zara",    "Zeke",    "Morgan",  "Jordan",
};

// Brooks, Chen, Fox, Lee and Stone stand twice, so the 82 entries hold 77 different names. Morgan
// and Jordan are also first names, so a racer can be called by the same word twice. This cycle
// refills at the 83rd racer, the one of first names at the 116th.
constexpr std::array<std::string_view, 82> lastNames = {
    "Abbott",  "Baker",   "Banks",   "Blake",   "Brooks",  "Carter",  "Chen",    "Cole",    "Cruz",    "Dale",
    "Diaz",    "Doyle",   "Ellis",   "Evans",   "Fisher",  "Flynn",   "Ford",    "Fox",     "Garcia",  "Gray",
    "Hale",    "Hayes",   "Hill",    "Holt",    "Hughes",  "Ito",     "Jensen",  "Kane",    "Khan",    "Kim",
    "Knox",    "Lane",    "Lee",     "Lopez",   "Lund",    "Mason",   "Meyer",   "Miles",   "Moore",   "Nash",
    "Novak",   "Ng",      "O'Brien", "Park",    "Patel",   "Price",   "Quade",   "Reed",    "Reyes",   "Rossi",
    "Ryan",    "Sato",    "Shaw",    "Silva",   "Stone",   "Swift",   "Tanaka",  "Torres",  "Vance",   "Vega",
    "Wagner",  "Walsh",   "Ward",    "Webb",    "Wells",   "West",    "Wolfe",   "Young",   "Yilmaz",  "Zhang",
    "Zimmer",  "Morgan",  "Jordan",  "Brooks",  "Chen",    "Fox",     "Lee",     "Stone",   "Dunn",    "Marsh",
    "Rowe",    "Sharpe",
};

}  // namespace

std::span<const std::string_view> FirstNames() { return firstNames; }
std::span<const std::string_view> LastNames() { return lastNames; }

}  // namespace cr::NamePools
