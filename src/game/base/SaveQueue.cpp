/*
 * Turns save calls into a chain of requests: Save appends an entry and starts sending when it is
 * alone, and Complete drops the head and sends the next. Send therefore works on the front entry,
 * and OnAnswer decides whether that entry is finished. Answers reach the object through a weak
 * pointer to a shared cell, so a late one finds nothing to call.
 */
#include "game/base/SaveQueue.h"

#include <exception>

#include "zun/core/Log.h"
#include "zun/scene/Application.h"

namespace game {

SaveQueue::SaveQueue(Setup setup) : setup_(std::move(setup)) {}

SaveQueue::~SaveQueue() {
    *self_ = nullptr;
}

void SaveQueue::Save(const SharedRecords& records, std::function<void()> on_complete) {
    if (setup_.IsBattleModeEnabled && setup_.IsBattleModeEnabled()) return;
    if (setup_.IsSavingEnabled && !setup_.IsSavingEnabled()) return;
    queue_.push_back({records, std::move(on_complete)});
    // A size of 1 means that nothing was in flight; a later entry waits until Complete reaches it.
    if (queue_.size() == 1) Send();
}

void SaveQueue::Send() {
    const Request& request = queue_.front();
    try {
        zun::ModelPtr temp = zun::GetApplication().GetModelManager().GetModel(kTempModel);
        if (!temp) throw std::runtime_error(std::string("no model ") + kTempModel);
        setup_.SaveUnitsElement(temp, *request.records);
        std::string text = setup_.server.EncodeBase64(temp->ToXml());
        std::weak_ptr<SaveQueue*> weak = self_;
        setup_.server.RequestServerAction(kAction, {{kField, std::move(text)}}, [weak](int error_code) {
            if (auto self = weak.lock(); self && *self) (*self)->OnAnswer(error_code);
        });
    } catch (const std::exception& error) {
        zun::Log(std::string("Base: the base could not be saved: ") + error.what());
        Complete();
    }
}

void SaveQueue::OnAnswer(int error_code) {
    if (queue_.empty()) return;
    if (error_code == 0) {
        if (zun::ModelPtr model = setup_.GetBaseModel ? setup_.GetBaseModel() : nullptr) {
            setup_.SaveUnitsElement(model, *queue_.front().records);
        }
        Complete();
        return;
    }
    bool go_on = !setup_.server.HandleConnectionError || setup_.server.HandleConnectionError(error_code);
    if (go_on) Complete();
}

void SaveQueue::Complete() {
    if (queue_.empty()) return;
    std::function<void()> on_complete = std::move(queue_.front().on_complete);
    // The pop destroys the entry, hence the move above; the callback runs last, when the queue has
    // already advanced.
    queue_.pop_front();
    if (!queue_.empty()) Send();
    if (on_complete) on_complete();
}

}  // namespace game
