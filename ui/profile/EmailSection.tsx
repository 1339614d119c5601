import { CheckCircle2, CircleAlert } from "lucide-react";
import { useResendVerification } from "../core/frame/resendVerification/resendVerificationContext";
import { Button } from "../core/ui/Button";
import { cx } from "../core/ui/cx";
import { Section } from "./Section";

const BADGE = "inline-flex items-center gap-1 rounded-full px-2 py-0.5 text-xs font-medium";

/** The address, whether it is verified, and a new verification mail when it is not. */
export function EmailSection({ email, verified }: { email: string; verified: boolean }) {
  const { resendLoading, resendCooldown, resendVerificationEmail } = useResendVerification();
  return (
    <Section title="Email address">
      <div className="flex flex-wrap items-center gap-x-3 gap-y-2">
        <span className="min-w-0 text-sm break-all">{email}</span>
        {verified ? (
          <span
            className={cx(
              BADGE,
              "bg-green-100 text-green-800 dark:bg-green-950 dark:text-green-300",
            )}
          >
            <CheckCircle2 className="size-3.5" aria-hidden />
            Verified
          </span>
        ) : (
          <span
            className={cx(
              BADGE,
              "bg-amber-100 text-amber-800 dark:bg-amber-950 dark:text-amber-300",
            )}
          >
            <CircleAlert className="size-3.5" aria-hidden />
            Unverified
          </span>
        )}
        {!verified && (
          <Button
            variant="outline"
            size="sm"
            className="ml-auto"
            busy={resendLoading}
            disabled={resendCooldown > 0}
            onClick={() => {
              void resendVerificationEmail(email);
            }}
          >
            {resendCooldown > 0 ? `${String(resendCooldown)}s` : "Resend verification"}
          </Button>
        )}
      </div>
    </Section>
  );
}
