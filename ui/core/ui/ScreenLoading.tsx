import { useEffect, useState } from "react";
import { Spinner } from "../frame/ui/Spinner";

const SPINNER_DELAY_MS = 300;

/**
 * Stands in while a screen's chunk arrives. The spinner waits a moment, so that the usual quick
 * load shows nothing at all; assistive technology hears "Loading..." at once.
 */
export function ScreenLoading() {
  const [spinnerShown, setSpinnerShown] = useState(false);
  useEffect(() => {
    const timer = setTimeout(() => {
      setSpinnerShown(true);
    }, SPINNER_DELAY_MS);
    return () => {
      clearTimeout(timer);
    };
  }, []);
  return (
    <div role="status" className="flex min-h-[40vh] items-center justify-center text-neutral-400">
      {spinnerShown && <Spinner className="size-6" />}
      <span className="sr-only">Loading...</span>
    </div>
  );
}
