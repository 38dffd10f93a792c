// The samrules program, driven through its standard input and output.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// One request line and the exact text expected back. The answer is compared as a string, so the
// order of the keys and the spacing count too.
struct Exchange {
  const char* request;
  const char* answer;
};

// Runs samrules over the requests, one a line, and returns its answer lines and exit status.
std::vector<std::string> RunSamrules(const std::vector<std::string>& lines, int* status) {
  // SAMLOC_BINARY_DIR has to be defined by the build as the build directory. The program is run
  // from there, so it must be built before this test.
  const std::filesystem::path program = std::filesystem::path(SAMLOC_BINARY_DIR) / "src/samrules";
  // Reports a missing program with a hint but does not stop; the count of answers then fails in
  // the caller.
  EXPECT_TRUE(std::filesystem::exists(program)) << "build the samrules target: " << program;
  const std::filesystem::path input =
      std::filesystem::path(testing::TempDir()) / "samrules_requests.jsonl";
  {
    // The inner block closes the stream, which writes out everything still buffered before the
    // shell opens the file for the program.
    std::ofstream out(input);
    // An empty request becomes a blank line, and that line needs an answer like the others.
    for (const std::string& line : lines) out << line << '\n';
  }
  const std::string command = program.string() + " < " + input.string();
  // A pipe from popen with "r" carries only the program's output, which is why the requests go in
  // through a file.
  FILE* pipe = popen(command.c_str(), "r");
  std::vector<std::string> answers;
  // The status is left as the caller set it, and the empty list fails the caller's count.
  if (pipe == nullptr) return answers;
  std::string line;
  // c is an int so that EOF stays distinct from every byte value.
  for (int c = fgetc(pipe); c != EOF; c = fgetc(pipe)) {
    if (c == '\n') {
      // An answer counts only once its newline arrives; trailing text without one is dropped and
      // shows up as a missing answer.
      answers.push_back(line);
      line.clear();
    } else {
      line += static_cast<char>(c);
    }
  }
  *status = pclose(pipe);
  // Comes after pclose, which waits for the program to end, so nothing is still reading the file.
  std::filesystem::remove(input);
  return answers;
}

TEST(SamrulesTest, AnswersEveryRequestWithOneLine) {
  // Cards are plain numbers here, and numbers 13 apart share a rank: 1, 14, 27 and 40 are the four
  // twos. A single card is legal with a null type, because it can be played but is not a set. In
  // the extractSpecialStraightStartFromAce row the set skips 14, the second two, while the array
  // keeps it and shows the sorted order.
  const Exchange exchanges[] = {
      {R"({"op":"sort","cards":[1,0,41,2]})", R"({"cards":[41,2,0,1]})"},
      {R"({"op":"classify","cards":[2,1,0]})",
       R"({"legal":true,"type":1,"cards":[0,1,2],"strength":0})"},
      {R"({"op":"classify","cards":[1]})",
       R"({"legal":true,"type":null,"cards":[1],"strength":12})"},
      {R"({"op":"classify","cards":[12,0,1]})",
       R"({"legal":false,"type":null,"cards":[],"strength":null})"},
      {R"({"op":"check","table":[],"play":[2,15,28]})", R"({"result":4,"block":-1})"},
      {R"({"op":"check","table":[1],"play":[6,19,32,45]})", R"({"result":4,"block":1})"},
      {R"({"op":"check","table":[32,45,6,19],"play":[4,17,30,43]})", R"({"result":2,"block":4})"},
      {R"({"op":"check","table":[4,17],"play":[5]})", R"({"result":1,"block":-1})"},
      {R"({"op":"check","table":[4,6],"play":[5,18]})",
       R"({"error":"table cards form no legal set"})"},
      // The analyser's answers show the array as the routine left it.
      {R"({"op":"analyser","fn":"extractSpecialStraightStartFromAce","cards":[2,39,14,40]})",
       R"({"set":{"type":1,"cards":[39,40,2]},"array":[39,40,14,2]})"},
      {R"({"op":"analyser","fn":"extractSpecialStraightContainCardTwo","cards":[4,43,15]})",
       R"({"set":null,"array":[15,43,4]})"},
      {R"({"op":"analyser","fn":"extractSpecialPairs","cards":[2,15,3,16,4,17],"pairSize":3})",
       R"({"set":{"type":5,"cards":[2,15,3,16,4,17]},"array":[2,15,3,16,4,17]})"},
      {R"({"op":"analyser","fn":"extractSpecialPairs","cards":[2,15,3,16,4,17]})",
       R"({"error":"missing field: pairSize"})"},
      {R"({"op":"analyser","fn":"extractAllPair","cards":[4,44,5]})",
       R"({"sets":[{"type":2,"cards":[44,5]}],"array":[4,44,5]})"},
      {R"({"op":"instant","hands":[[1,14,27,40,2,42,6,8,10,12],[],[3,17,5,19,7,21,9,23,11,25],[]]})",
       R"({"found":true,"seat":2,"type":5,"setType":3,"cards":[3,17,5,19,7,21,9,23,11,25]})"},
      {R"({"op":"instant","hands":[[],[],[],[]]})",
       R"({"found":false,"seat":null,"type":null,"setType":null,"cards":[]})"},
      {R"({"op":"instant","hands":[[],[]]})", R"({"error":"hands: a list of four hands"})"},
      // Hands are put in hand order first; answers come in hand order.
      {R"({"op":"lead","fn":"GetFightWhenNewRound","hand":[12,4,3,2,10]})", R"({"cards":[2,3,4]})"},
      {R"({"op":"lead","fn":"GetFightWhenNewRoundAndOppRemainOneCard","hand":[1,40]})",
       R"({"cards":[40,1]})"},
      {R"({"op":"follow","hand":[12,6,5,4],"table":[11],"opp1":false})", R"({"cards":[12]})"},
      // Three twos would be left after a straight on a straight: the bot passes, since three
      // twos beat only a three of a kind.
      {R"({"op":"follow","hand":[4,18,6,40,27,14],"table":[15,16,17],"opp1":true})",
       R"({"cards":[]})"},
      {R"({"op":"follow","hand":[50,51,0,40,27,14],"table":[10,11,12],"opp1":false})",
       R"({"cards":[]})"},
      {R"({"op":"follow","hand":[12],"table":[11]})", R"({"error":"missing field: opp1"})"},
      {R"({"op":"can_pass","hand":[4,5],"table":[12]})", R"({"pass":true})"},
      {R"({"op":"suggest","hand":[2,16,30,44,6],"selected":[30],"table":[]})",
       R"({"cards":[2,16,30,44,6]})"},
      {R"({"op":"suggest","hand":[4,18,32,46],"selected":[46],"table":[16,17,44]})",
       R"({"cards":[18,32,46]})"},
      {R"({"op":"notify_sam","hand":[2,16,30,44,6,20,34,48,11,25]})", R"({"announce":false})"},
      {R"({"op":"group","fn":"GetListThreeKindsIncludeFourKinds","hand":[8,21,34,47]})",
       R"({"groups":[[47,34,21],[34,21,8]]})"},
      {R"({"op":"group","fn":"GetCardTwos","hand":[3]})", R"({"groups":[]})"},
      {R"({"op":"group","fn":"ReduceToListOneCard","hand":[8,21,34,47,3]})",
       R"({"cards":[3,47,34,21,8]})"},
      // Bad input: an error line, and the program goes on.
      {"not json", R"({"error":"not JSON"})"},
      {"", R"({"error":"not JSON"})"},
      {"[1,2]", R"({"error":"not a JSON object"})"},
      {R"({"op":"shuffle"})", R"({"error":"unknown op: shuffle"})"},
      {R"({"op":"lead","fn":"GetFight","hand":[3]})", R"({"error":"unknown fn: GetFight"})"},
      {R"({"op":"sort","cards":[52]})", R"({"error":"card outside 0..51 in cards"})"},
      {R"({"op":"sort","cards":[-1]})", R"({"error":"card outside 0..51 in cards"})"},
      {R"({"op":"sort","cards":[7,7]})", R"({"error":"card twice in cards"})"},
      {R"({"op":"sort","cards":[1.5]})", R"({"error":"not a card: cards"})"},
      {R"({"op":"classify","cards":[]})", R"({"error":"empty list: cards"})"},
      {R"({"op":"classify"})", R"({"error":"missing field: cards"})"},
      {R"({"op":"sort","cards":[3]})", R"({"cards":[3]})"},
  };
  // All requests go to one run of the program, so a bad line that ended it or gave no answer would
  // shift or cut off the answers to the good requests after it.
  std::vector<std::string> requests;
  for (const Exchange& exchange : exchanges) requests.push_back(exchange.request);
  // Starts as a value that cannot pass for a clean exit, in case the program is never started.
  int status = -1;
  const std::vector<std::string> answers = RunSamrules(requests, &status);
  // Has to hold before the loop, which pairs answers with requests by position alone. With one
  // answer missing, each later one would be compared with the wrong request.
  ASSERT_EQ(answers.size(), requests.size());
  for (size_t i = 0; i < answers.size(); ++i) {
    EXPECT_EQ(answers[i], exchanges[i].answer) << exchanges[i].request;
  }
  // WEXITSTATUS has a meaning only after a normal exit, so WIFEXITED is asked first. The status
  // must be 0 even though several requests were refused: bad input is answered with an error line,
  // not with a failing exit.
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

}  // namespace
