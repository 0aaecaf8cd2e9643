// Label PDFs leaving the page: saved through the web view's download (the host puts it into the
// Downloads folder) or handed to the host as standard Base64.

/** Offers the PDF as a download under `fileName`. */
export function downloadPdf(pdf: Blob, fileName: string): void {
  const url = URL.createObjectURL(pdf);
  const link = document.createElement('a');
  link.href = url;
  link.download = fileName;
  document.body.appendChild(link);
  link.click();
  link.remove();
  URL.revokeObjectURL(url);
}

/** The PDF's bytes in standard Base64 (the data after the first comma of its data URL). */
export function pdfToBase64(pdf: Blob): Promise<string> {
  return new Promise((resolve, reject) => {
    const reader = new FileReader();
    reader.onload = () => {
      const text = String(reader.result);
      resolve(text.slice(text.indexOf(',') + 1));
    };
    reader.onerror = () => reject(reader.error ?? new Error('Failed to read the PDF'));
    reader.readAsDataURL(pdf);
  });
}
