/*
 * Starts the chosen tween afresh on every enabling: the old one is cancelled, the start pose is
 * set, and the new one runs for CompleteTime after a delay of WaitTime.
 */
#include "menu/TweenUI.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"

using engine::Tween::cancel;

void TweenUI::OnEnable() {
    engine::GameObject* self = gameObject();
    // A tween left over from the last showing would fight the new one.
    cancel(self);
    const bool pingPong = TweenType == engine::Ease::PingPong;
    switch (ActionType) {
        case Type::Position: {
            engine::RectTransform* rect = engine::ensureRectTransform(self);
            // Set at once, so the rectangle already stands at its start during the delay. Only x
            // and y of the points count for a move.
            rect->anchoredPosition = {StartPoint.x, StartPoint.y};
            engine::Tween::moveRect(rect, {EndPoint.x, EndPoint.y}, CompleteTime)
                .setDelay(WaitTime)
                .setEase(TweenType)
                .setLoopPingPong(pingPong);
            break;
        }
        case Type::Scale:
            transform()->setLocalScale(StartPoint);
            engine::Tween::scale(self, EndPoint, CompleteTime).setDelay(WaitTime).setEase(TweenType).setLoopPingPong(pingPong);
            break;
        case Type::Rotation:
            transform()->setLocalEulerAngles(StartPoint);
            engine::Tween::rotateLocal(self, EndPoint, CompleteTime)
                .setFrom(StartPoint)
                .setDelay(WaitTime)
                .setEase(TweenType);
            break;
    }
}
