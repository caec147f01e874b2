#pragma once
// The interfaces a component implements to receive pointer events from the event system. Events go to
// every active, enabled component of the receiving object that implements the interface.
namespace engine {

class PointerEventData;

class IEventSystemHandler {
public:
    virtual ~IEventSystemHandler() = default;
};

class IPointerDownHandler : public virtual IEventSystemHandler {
public:
    virtual void onPointerDown(PointerEventData& eventData) = 0;
};

class IPointerUpHandler : public virtual IEventSystemHandler {
public:
    virtual void onPointerUp(PointerEventData& eventData) = 0;
};

// Down and up on the same object, with no drag in between.
class IPointerClickHandler : public virtual IEventSystemHandler {
public:
    virtual void onPointerClick(PointerEventData& eventData) = 0;
};

class IBeginDragHandler : public virtual IEventSystemHandler {
public:
    virtual void onBeginDrag(PointerEventData& eventData) = 0;
};

// Also what makes an object draggable: a press finds the nearest object, from the one hit upwards, that
// implements it.
class IDragHandler : public virtual IEventSystemHandler {
public:
    virtual void onDrag(PointerEventData& eventData) = 0;
};

class IEndDragHandler : public virtual IEventSystemHandler {
public:
    virtual void onEndDrag(PointerEventData& eventData) = 0;
};

// Sent to the object under the pointer where a drag ends.
class IDropHandler : public virtual IEventSystemHandler {
public:
    virtual void onDrop(PointerEventData& eventData) = 0;
};

}  // namespace engine
