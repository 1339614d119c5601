import { ScreenPlaceholder } from "../app/pages/ScreenPlaceholder";

/** The profile ("/profile"), loaded as its own chunk. */
export function ProfilePage() {
  return (
    <ScreenPlaceholder title="Profile" description="View and manage your account information" />
  );
}
