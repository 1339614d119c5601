import { useReducedAnimations } from "../core/frame/animations/useReducedAnimations";
import { CheckboxSection } from "./Section";

/** Fewer animations on this device; kept in this device's preferences only. */
export function BatterySaverSection() {
  const reduced = useReducedAnimations();
  return (
    <CheckboxSection
      title="Battery saver"
      description="Reduces animations to save battery. This setting is stored on this device only."
      checked={reduced.isReduced}
      onCheckedChange={(on) => {
        reduced.setReduced(on);
      }}
    />
  );
}
