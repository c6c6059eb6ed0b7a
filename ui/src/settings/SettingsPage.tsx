export default function SettingsPage() {
  return <div className="min-h-screen bg-gray-50 text-gray-900">Settings</div>;
}
