// samrules: answers rule queries as JSON lines, one answer line per request line.

#include <array>
#include <cstdint>
#include <iostream>
#include <nlohmann/json.hpp>
#include <optional>
#include <span>
#include <string>

#include "build_settings.hpp"
#include "rules/card.hpp"
#include "rules/sam_ai_fight.hpp"
#include "rules/sam_analyser.hpp"
#include "rules/sam_fight_check.hpp"
#include "rules/sam_finish_special.hpp"

namespace {

using Json = nlohmann::json;
using Answer = nlohmann::ordered_json;

// A request that cannot be answered; its text becomes {"error": ...}.
struct BadRequest {
  std::string what;
};

// The returned reference points into the request, so it is valid only as long as that object
// lives. A field that is present but null passes here and is refused by the type check of the
// calling helper.
const Json& Field(const Json& request, const char* key) {
  const auto it = request.find(key);
  if (it == request.end()) throw BadRequest{std::string("missing field: ") + key};
  return *it;
}

// No conversion takes place: a number such as 5 is refused, not read as "5".
std::string StringField(const Json& request, const char* key) {
  const Json& value = Field(request, key);
  if (!value.is_string()) throw BadRequest{std::string("not a string: ") + key};
  return value.get<std::string>();
}

// Only JSON true and false pass; 0, 1 and "true" are refused.
bool BoolField(const Json& request, const char* key) {
  const Json& value = Field(request, key);
  if (!value.is_boolean()) throw BadRequest{std::string("not a boolean: ") + key};
  return value.get<bool>();
}

// A number written as 1.0 is a float to the parser and is refused as not an integer.
int IntField(const Json& request, const char* key) {
  const Json& value = Field(request, key);
  if (!value.is_number_integer()) throw BadRequest{std::string("not an integer: ") + key};
  const int64_t number = value.get<int64_t>();
  // The bounds are tested on the 64-bit value, before the cast, so the narrowing to int below
  // cannot change the number.
  if (number < -1000000 || number > 1000000) throw BadRequest{std::string("out of range: ") + key};
  return static_cast<int>(number);
}

// Keeps the cards in request order; callers that need hand order pass the result through
// HandOrder. The name serves only the error texts. The returned list holds distinct cards in
// 0..51, which the handlers rely on without testing again.
CardList ParseCards(const Json& value, const std::string& name, bool mayBeEmpty) {
  if (!value.is_array()) throw BadRequest{"not a list of cards: " + name};
  if (value.empty() && !mayBeEmpty) throw BadRequest{"empty list: " + name};
  CardList cards;
  for (const Json& item : value) {
    if (!item.is_number_integer()) throw BadRequest{"not a card: " + name};
    const int64_t card = item.get<int64_t>();
    // Tested while still 64 bits wide: after the cast to uint8_t, 256 would have turned into card
    // 0 and been accepted.
    if (card < 0 || card >= NUMBER_CARDS) throw BadRequest{"card outside 0..51 in " + name};
    // Compares with the cards taken so far, so [3, 7, 3] fails at its third item.
    if (cards.contains(static_cast<uint8_t>(card))) throw BadRequest{"card twice in " + name};
    cards.push_back(static_cast<uint8_t>(card));
  }
  return cards;
}

// Empty lists are refused unless the caller opts in, as Check does for the table and Suggest for
// the table and the selection.
CardList CardsField(const Json& request, const char* key, bool mayBeEmpty = false) {
  return ParseCards(Field(request, key), key, mayBeEmpty);
}

// Takes the list by value and sorts that copy, so a caller's own list keeps its order.
CardList HandOrder(CardList cards) {
  SortCard(cards);
  return cards;
}

// Starts from an explicit array so that no cards gives [] and not null. The uint8_t values are
// written as numbers, not as characters.
Answer CardsJson(std::span<const uint8_t> cards) {
  Answer list = Answer::array();
  for (uint8_t card : cards) list.push_back(card);
  return list;
}

// An absent set becomes JSON null, so the key is still present in the answer that holds it.
Answer SetJson(const std::optional<SamCardSet>& set) {
  if (!set) return nullptr;
  return Answer{{"type", set->GetType()}, {"cards", CardsJson(set->GetListCards())}};
}

Answer CardsAnswer(std::span<const uint8_t> cards) {
  return Answer{{"cards", CardsJson(cards)}};
}

Answer Sort(const Json& request) {
  return CardsAnswer(HandOrder(CardsField(request, "cards")));
}

// All four keys are present in every answer. Cards that form no set give legal false, type null,
// an empty card list and strength null.
Answer Classify(const Json& request) {
  const CardList cards = CardsField(request, "cards");
  Answer answer;
  // A single card is not a set here: it is legal without asking ClassifyFightCards, has a null
  // type, and its strength is its own rank.
  if (cards.size() == 1) {
    answer["legal"] = true;
    answer["type"] = nullptr;
    answer["cards"] = CardsJson(cards);
    answer["strength"] = CardRank(cards[0]);
    return answer;
  }
  const std::optional<SamCardSet> set = ClassifyFightCards(cards);
  answer["legal"] = set.has_value();
  answer["type"] = set ? Answer(set->GetType()) : Answer(nullptr);
  answer["cards"] = CardsJson(set ? set->GetListCards() : CardList{});
  answer["strength"] = set ? Answer(set->getRankMax()) : Answer(nullptr);
  return answer;
}

// The table takes one of three forms: empty leaves NO_CARD and a null set, one card fills only the
// single, and two or more fill only the set.
Answer Check(const Json& request) {
  const CardList table = CardsField(request, "table", true);
  const CardList play = CardsField(request, "play");
  uint8_t single = NO_CARD;
  std::optional<SamCardSet> set;
  if (table.size() == 1) {
    single = table[0];
  } else if (table.size() > 1) {
    set = ClassifyFightCards(table);
    // Without this stop, an illegal table would reach the check as NO_CARD and a null set, exactly
    // like an empty one.
    if (!set) throw BadRequest{"table cards form no legal set"};
  }
  const SamFightCheck check = DoCheckFightCard(play, single, set ? &*set : nullptr);
  return Answer{{"result", check.result}, {"block", check.blockState}};
}

// The cards go to the analyser in request order, unsorted. The list is not const and is written to
// "array" after the call, so the answer shows it as the extraction left it.
Answer Analyser(const Json& request) {
  const std::string fn = StringField(request, "fn");
  CardList cards = CardsField(request, "cards");
  const SamAnalyser analyser;
  std::optional<SamCardSet> set;
  if (fn == "extractAllPair") {
    Answer sets = Answer::array();
    for (const SamCardSet& group : analyser.extractAllPair(cards)) sets.push_back(SetJson(group));
    return Answer{{"sets", sets}, {"array", CardsJson(cards)}};
  }
  if (fn == "extractSpecialStraightStartFromAce") {
    set = analyser.extractSpecialStraightStartFromAce(cards);
  } else if (fn == "extractSpecialStraightNotContainDeu") {
    set = analyser.extractSpecialStraightNotContainDeu(cards);
  } else if (fn == "extractSpecialStraightContainCardTwo") {
    set = analyser.extractSpecialStraightContainCardTwo(cards);
  } else if (fn == "extractSpecialPair") {
    set = analyser.extractSpecialPair(cards);
  } else if (fn == "extractSpecialPairs") {
    // pairSize is read only on this branch, so the other functions do not require it.
    set = analyser.extractSpecialPairs(cards, IntField(request, "pairSize"));
  } else {
    throw BadRequest{"unknown fn: " + fn};
  }
  return Answer{{"set", SetJson(set)}, {"array", CardsJson(cards)}};
}

// Exactly four lists are needed, one per seat; an empty list stands for an empty seat.
Answer Instant(const Json& request) {
  const Json& hands_json = Field(request, "hands");
  if (!hands_json.is_array() || hands_json.size() != 4) {
    throw BadRequest{"hands: a list of four hands"};
  }
  std::array<CardList, 4> hands;
  for (size_t seat = 0; seat < 4; ++seat) {
    // CheckFinishSpecial expects hand order, so each hand is sorted first. Repeated cards are
    // looked for within one hand at a time.
    hands[seat] = HandOrder(ParseCards(hands_json[seat], "hands", true));
  }
  const std::optional<SamFinishSpecial> finish =
      CheckFinishSpecial({hands[0], hands[1], hands[2], hands[3]});
  Answer answer;
  answer["found"] = finish.has_value();
  // With no finish the answer carries null here, not the -1 that m_Winner starts with.
  answer["seat"] = finish ? Answer(finish->m_Winner) : Answer(nullptr);
  answer["type"] = finish ? Answer(finish->m_WinnerType) : Answer(nullptr);
  // This is the type of the winning card set, a different code from the finish code in "type".
  answer["setType"] = finish ? Answer(finish->m_SetSpecial.GetType()) : Answer(nullptr);
  answer["cards"] = CardsJson(finish ? finish->m_SetSpecial.GetListCards() : CardList{});
  return answer;
}

// The hand is sorted before the AI sees it, and the chosen cards are sorted again for the answer,
// so the output order does not depend on how the AI built its choice.
Answer Lead(const Json& request) {
  const std::string fn = StringField(request, "fn");
  const CardList hand = HandOrder(CardsField(request, "hand"));
  const SamAIFight ai;
  if (fn == "GetFightWhenNewRound") return CardsAnswer(HandOrder(ai.GetFightWhenNewRound(hand)));
  if (fn == "GetFightWhenNewRoundAndOppRemainOneCard") {
    return CardsAnswer(HandOrder(ai.GetFightWhenNewRoundAndOppRemainOneCard(hand)));
  }
  if (fn == "GetFightWhenNotifySam") return CardsAnswer(HandOrder(ai.GetFightWhenNotifySam(hand)));
  throw BadRequest{"unknown fn: " + fn};
}

// The hand is sorted but the table is passed in request order. An empty table is refused; opening
// a round is asked through Lead.
Answer Follow(const Json& request) {
  const CardList hand = HandOrder(CardsField(request, "hand"));
  const CardList table = CardsField(request, "table");
  const bool opp1 = BoolField(request, "opp1");
  return CardsAnswer(HandOrder(SamAIFight().GetFight(hand, table, opp1)));
}

Answer CanPass(const Json& request) {
  const CardList hand = HandOrder(CardsField(request, "hand"));
  const CardList table = CardsField(request, "table");
  return Answer{{"pass", SamAIFight().CheckPass(hand, table)}};
}

// An empty table selects the new-round suggestion, otherwise the table is the play to answer. The
// selection may be empty too, but the hand may not.
Answer Suggest(const Json& request) {
  const CardList hand = HandOrder(CardsField(request, "hand"));
  const CardList selected = HandOrder(CardsField(request, "selected", true));
  const CardList table = CardsField(request, "table", true);
  const SamAIFight ai;
  const CardList suggestion = table.empty() ? ai.GetSuggestWhenNewRound(hand, selected)
                                            : ai.GetSuggest(hand, selected, table);
  return CardsAnswer(HandOrder(suggestion));
}

Answer NotifySam(const Json& request) {
  const CardList hand = HandOrder(CardsField(request, "hand"));
  return Answer{{"announce", SamAIFight().CheckNotifySam(hand)}};
}

// Most functions answer with "groups", a list of card lists.
Answer Group(const Json& request) {
  const std::string fn = StringField(request, "fn");
  const CardList hand = HandOrder(CardsField(request, "hand"));
  const SamAIFight ai;
  // This one yields a flat list, so it answers with "cards", in the order the AI returned them.
  if (fn == "ReduceToListOneCard") return CardsAnswer(ai.ReduceToListOneCard(hand));
  CombinationList groups;
  if (fn == "GetListFourKind") {
    groups = ai.GetListFourKind(hand);
  } else if (fn == "GetListThreeKinds") {
    groups = ai.GetListThreeKinds(hand);
  } else if (fn == "GetListThreeKindsIncludeFourKinds") {
    groups = ai.GetListThreeKindsIncludeFourKinds(hand);
  } else if (fn == "GetOnlyListPairs") {
    groups = ai.GetOnlyListPairs(hand);
  } else if (fn == "GetListPairs") {
    groups = ai.GetListPairs(hand);
  } else if (fn == "GetCardTwos") {
    // The optional becomes a list of no or one group, which keeps the answer's shape the same as
    // for the other functions.
    if (const std::optional<SamCardCombination> twos = ai.GetCardTwos(hand))
      groups.push_back(*twos);
  } else if (fn == "GetListCombineCardsNotSort") {
    groups = ai.GetListCombineCardsNotSort(hand);
  } else if (fn == "GetListCombineCards") {
    groups = ai.GetListCombineCards(hand);
  } else {
    throw BadRequest{"unknown fn: " + fn};
  }
  Answer list = Answer::array();
  for (const SamCardCombination& group : groups) list.push_back(CardsJson(group.cards));
  return Answer{{"groups", list}};
}

Answer Handle(const std::string& line) {
  // The false turns parser exceptions off: broken text, a blank line included, comes back as a
  // discarded value and is tested on the next line.
  const Json request = Json::parse(line, nullptr, false);
  if (request.is_discarded()) throw BadRequest{"not JSON"};
  // Without this test a request such as [1] would be reported as a missing "op" field.
  if (!request.is_object()) throw BadRequest{"not a JSON object"};
  const std::string op = StringField(request, "op");
  if (op == "sort") return Sort(request);
  if (op == "classify") return Classify(request);
  if (op == "check") return Check(request);
  if (op == "analyser") return Analyser(request);
  if (op == "instant") return Instant(request);
  if (op == "lead") return Lead(request);
  if (op == "follow") return Follow(request);
  if (op == "can_pass") return CanPass(request);
  if (op == "suggest") return Suggest(request);
  if (op == "notify_sam") return NotifySam(request);
  if (op == "group") return Group(request);
  throw BadRequest{"unknown op: " + op};
}

}  // namespace

// The stream is a parameter because requested help goes to standard output, while help after an
// unknown option goes to standard error and leaves the answer stream empty.
void Usage(std::ostream& out) {
  out << "Usage: samrules [options] < requests.jsonl\n"
         "Answers rule queries of the game Sâm lốc, one JSON request a line on standard input,\n"
         "one JSON answer a line on standard output (ops: sort, classify, check, analyser,\n"
         "instant, lead, follow, can_pass, suggest, notify_sam, group).\n"
         "  --version              print the version and exit\n"
         "  --help                 print this text and exit\n";
}

// Every branch of the option loop returns, so the first argument alone decides: "--version --help"
// prints just the version. Requests are read only when there are no arguments.
int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      Usage(std::cout);
      return 0;
    }
    if (arg == "--version") {
      std::cout << "samrules " << build_settings::kVersion << "\n";
      return 0;
    }
    std::cerr << "samrules: unknown option " << arg << "\n";
    Usage(std::cerr);
    return 2;
  }
  // Must come before the first use of the streams on this path. Afterwards C stdio output should
  // not be mixed with std::cout, as their order is no longer kept.
  std::ios::sync_with_stdio(false);
  std::string line;
  // Runs to the end of input and then exits with 0, even if some answers were errors. A last line
  // without a newline is still answered.
  while (std::getline(std::cin, line)) {
    Answer answer;
    try {
      answer = Handle(line);
    } catch (const BadRequest& bad) {
      answer = Answer{{"error", bad.what}};
    } catch (const Json::exception& e) {
      // Catches what the JSON library throws while a request is handled, so the loop goes on with
      // the next line.
      answer = Answer{{"error", e.what()}};
    }
    // The indent of -1 keeps each answer on one line. This call is outside the try, and the
    // default handler would throw on invalid UTF-8; replace substitutes such bytes instead. The
    // flush lets a client that waits for each answer send its next request.
    std::cout << answer.dump(-1, ' ', false, Json::error_handler_t::replace) << '\n' << std::flush;
  }
  return 0;
}
