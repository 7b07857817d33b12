// The match service: sessions for the core, over one match hall, a timer queue and the
// store worker.

#include "game/MatchService.h"

#include <stdexcept>

#include "game/MatchHall.h"
#include "game/PlayerSession.h"
#include "game/StoreWorker.h"

namespace wrs {
namespace {

// Session objects hold the hall only weakly, so this service decides how long the hall lives. The
// hall is declared last and thus let go first, before the worker whose raw pointer its post
// function holds.
class Service final : public MatchService {
public:
  Service(GameStore& store, const MatchServiceOptions& options, std::shared_ptr<const Lexicon> lexicon,
          std::shared_ptr<TimerQueue> timers, bool storeThread)
      : timers_(timers), worker_(storeThread ? std::make_unique<StoreWorker>() : nullptr) {
    // Without a worker, posted work runs at once in the caller and is finished when post returns.
    MatchHall::Post post = [](std::function<void()> fn) { fn(); };
    if (worker_) post = [w = worker_.get()](std::function<void()> fn) { w->Post(std::move(fn)); };
    // The constructor's copy in timers_ was made earlier, so moving the parameter here leaves the
    // destructor a queue to stop.
    hall_ = std::make_shared<MatchHall>(store, options, std::move(lexicon), std::move(timers), std::move(post));
  }
  // Timers first, so nothing new reaches the worker; then the worker writes what is queued.
  ~Service() override {
    timers_->Stop();
    if (worker_) worker_->Stop();
  }

  std::shared_ptr<StompSession> OpenSession(const std::string& playerId, std::shared_ptr<StompPeer> peer) override {
    // A session that outlives the hall finds its weak pointer empty and answers CONNECT or SEND
    // with "server shutting down".
    return std::make_shared<PlayerSession>(hall_, playerId, std::move(peer));
  }

private:
  std::shared_ptr<TimerQueue> timers_;
  std::unique_ptr<StoreWorker> worker_;
  std::shared_ptr<MatchHall> hall_;
};

}  // namespace

std::unique_ptr<MatchService> MakeMatchService(GameStore& store, const MatchServiceOptions& options,
                                               std::shared_ptr<const Lexicon> lexicon,
                                               std::shared_ptr<TimerQueue> timers, bool storeThread) {
  // Checked before a service exists: a null lexicon and one without answers both throw.
  if (!lexicon || lexicon->Answers().empty()) throw std::runtime_error("no answer words");
  return std::make_unique<Service>(store, options, std::move(lexicon), std::move(timers), storeThread);
}

std::unique_ptr<MatchService> MakeMatchService(GameStore& store, const MatchServiceOptions& options) {
  auto lexicon = std::make_shared<const Lexicon>(Lexicon::Load(options.dictionaryPath, options.answersPath));
  return MakeMatchService(store, options, std::move(lexicon), std::make_shared<ThreadTimerQueue>(), true);
}

}  // namespace wrs
