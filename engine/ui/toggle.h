#pragma once
// An on/off widget. A click flips it; the graphic (a check mark) is enabled exactly while on.
//   auto* t = obj->AddComponent<Toggle>();
//   t->graphic = checkMarkImage;
//   t->onValueChanged += [](bool on) { Settings::SetMusic(on); };
//   t->SetIsOn(false);                         // raises onValueChanged(false) when it changes
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"

namespace engine {

class ToggleGroup;

class Toggle : public Selectable {
public:
    Ref<Graphic> graphic;
    Event<bool> onValueChanged;

    bool isOn() const { return isOn_; }
    void SetIsOn(bool on) { Set(on, true); }
    void SetIsOnWithoutNotify(bool on) { Set(on, false); }
    ToggleGroup* group() const { return group_.Get(); }
    // Joins a group (nullptr leaves it); joining while on switches the group's others off.
    void SetGroup(ToggleGroup* g);

    // What a click does: flip, except that a grouped toggle that may not switch off stays on.
    void Click();
    void OnPointerClick(const PointerEvent&) override { Click(); }

protected:
    void OnCreate() override;
    void OnDestroy() override;
    void OnLayout() override { ShowGraphic(); }

private:
    friend class ToggleGroup;
    void Set(bool on, bool notify);
    void ShowGraphic();

    bool isOn_ = true;
    Ref<ToggleGroup> group_;
};

}  // namespace engine
