/**
 * The name the update is saved under: the part of the address after its last "/" (a query or
 * fragment stays part of it), or "Tamrodel-<version>.deb" when that part is empty.
 */
export function updateFileName(downloadUrl: string, latestVersion: string): string {
  const name = downloadUrl.slice(downloadUrl.lastIndexOf('/') + 1);
  return name || `Tamrodel-${latestVersion}.deb`;
}
