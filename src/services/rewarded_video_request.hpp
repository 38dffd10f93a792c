#pragma once

#include <memory>

enum class VIDEO_TYPE : int;

// The requester's side of a rewarded video, the same for every requester (shop, time bonus,
// profile, table, tower). A requester owns one and polls it on each of its frames:
//
//   void OnWatchVideo() { if (m_Video.Request()) m_PendingId = id; }
//   void Update() { if (m_Video.Poll() == RewardedVideoRequest::Result::kRewarded) Grant(); }
//
// Request refuses with the waiting toast while the cool-down runs; otherwise it installs this
// request as the ad service's single listener and asks for a video. The listener only records
// the outcome; Poll handles it on the requester's next frame: a reward or an error restarts the
// cool-down, an error or an unfinished video shows its toast. Granting is the requester's.
// A request that is destroyed before its outcome arrives simply never hears of it.
class RewardedVideoRequest {
 public:
  enum class Result { kNone, kRewarded, kError, kNotCompleted };

  static constexpr const char* kWaitMessage =
      "Xin lỗi, hệ thống đang load quảng cáo! Vui lòng đợi một vài giây!";
  static constexpr const char* kErrorMessage =
      "Hiện tại chưa load được video quảng cáo, vui lòng thử lại!";
  static constexpr const char* kNotCompleteMessage = "Bạn chưa hoàn thành video quảng cáo!";
  static constexpr float kToastSeconds = 3.2f;

  RewardedVideoRequest();
  ~RewardedVideoRequest();
  RewardedVideoRequest(const RewardedVideoRequest&) = delete;
  RewardedVideoRequest& operator=(const RewardedVideoRequest&) = delete;

  // False (with the waiting toast) while the cool-down runs; true when a video was asked for.
  bool Request();
  // The recorded outcome, handled and cleared; kNone when nothing arrived since the last poll.
  Result Poll();
  // Asked for, and no outcome handled yet.
  bool Waiting() const;
  // Whether an outcome is recorded and waits for the next Poll.
  bool HasOutcome() const;

  // What the listener records for a delivered outcome (kNone for an interstitial).
  static Result Record(VIDEO_TYPE type);

 private:
  struct State;
  std::shared_ptr<State> state_;
};
