import { LogOut } from "lucide-react";
import { useCallback, useEffect } from "react";
import { isReportable } from "../core/api/failures";
import { apiClient } from "../core/api/apiClient";
import { PageHeader } from "../core/frame/PageHeader";
import { Spinner } from "../core/frame/ui/Spinner";
import type { User } from "../core/records";
import { useAuth } from "../core/session/useAuth";
import { Button } from "../core/ui/Button";
import { Card } from "../core/ui/Card";
import { MUTED_TEXT } from "../core/ui/styles";
import { BatterySaverSection } from "./BatterySaverSection";
import { ClearDataCard } from "./ClearDataCard";
import { DeleteAccountCard } from "./DeleteAccountCard";
import { EmailSection } from "./EmailSection";
import { PasswordSection } from "./PasswordSection";
import { RestartTourSection } from "./RestartTourSection";
import { SignInMethodSection } from "./SignInMethodSection";
import { ThemeSection } from "./ThemeSection";
import { TimezoneSection } from "./TimezoneSection";
import { UseAreasSection } from "./UseAreasSection";

const PAGE = "mx-auto max-w-6xl p-6";
const COLUMN = "flex max-w-3xl flex-col gap-6";

/** The profile ("/profile"): the account, this device's preferences, and the account's end. */
export function ProfilePage() {
  const { user, socialAccount, updateUser, logout } = useAuth();

  // Every answer about the user goes to the session, which hands it back to this screen.
  const refresh = useCallback(async () => {
    try {
      updateUser(await apiClient.getProfile());
    } catch (failure) {
      if (isReportable(failure)) console.error("Failed to refresh profile:", failure);
    }
  }, [updateUser]);

  // The address may have been verified, or the zone changed, on another device meanwhile.
  useEffect(() => {
    void refresh();
  }, [refresh]);

  if (user === null) {
    // Only the title until the session knows the user.
    return (
      <main className={PAGE}>
        <PageHeader title="Profile" />
        <Card className={`${COLUMN} items-center justify-center py-12`}>
          <p role="status" className={`flex items-center gap-2 text-sm ${MUTED_TEXT}`}>
            <Spinner />
            Loading...
          </p>
        </Card>
      </main>
    );
  }

  return (
    <main className={PAGE}>
      <PageHeader title="Profile" description="View and manage your account information" />
      <div className={COLUMN}>
        <ProfileCard
          user={user}
          social={socialAccount}
          onSaved={updateUser}
          onPasswordCreated={() => void refresh()}
        />
        <ClearDataCard />
        <DeleteAccountCard />
        <Button variant="outline" className="w-full" onClick={() => void logout()}>
          <LogOut className="size-4" aria-hidden />
          Sign Out
        </Button>
      </div>
    </main>
  );
}

interface ProfileCardProps {
  user: User;
  social: ReturnType<typeof useAuth>["socialAccount"];
  onSaved: (user: User) => void;
  onPasswordCreated: () => void;
}

function ProfileCard({ user, social, onSaved, onPasswordCreated }: ProfileCardProps) {
  return (
    <Card className="divide-y divide-line overflow-hidden">
      <EmailSection email={user.email} verified={user.is_email_verified} />
      {social && <SignInMethodSection account={social} />}
      <TimezoneSection saved={user.timezone} onSaved={onSaved} />
      <UseAreasSection useAreas={user.use_areas ?? true} onSaved={onSaved} />
      <PasswordSection hasPassword={user.has_password} onCreated={onPasswordCreated} />
      <BatterySaverSection />
      <ThemeSection />
      <RestartTourSection onSaved={onSaved} />
    </Card>
  );
}
