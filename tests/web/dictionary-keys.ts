// Every key of the Hebrew dictionary, per group, without the group's name.

export const dictionaryKeys: Record<string, string[]> = {
  common: `
    save cancel yes no edit loading tryAgain close print sending synagogue email saveChanges
    position all sort import export exporting default loadingPrinters noPrinters cell delete
    search add remove download downloading send connecting details notes selectAll loadAll
    loadAllMitzvot loadAllMembers cancelSelection multiSelect selected phone price total
    available qrCode downloadPng preview printing importing importSuccess importError
    exportSuccess exportError dragDropFile orClickToSelect supportedFormats rowsFound
    confirmImport cancelImport previewTitle bulkPrint.title bulkPrint.description
    bulkPrint.info page pages labels startingFrom printer printDirect downloadPdf
    clickToSelectPosition clickToStart clickEmptyToMove clickToMove clickToPlaceHere
  `
    .trim()
    .split(/\s+/),
  nav: `
    home members mitzvot archive sync logout settings
  `
    .trim()
    .split(/\s+/),
  app: `
    dbError initDb pageRestarted title
  `
    .trim()
    .split(/\s+/),
  dashboard: `
    editPurchase.title editPurchase.mitzva editPurchase.member editPurchase.price
    messages.purchaseUpdated messages.purchaseUpdateError messages.reminderSent
    messages.reminderError messages.purchaseSaved scanMitzvot startScanMember scanMember
    scanMitzva scanAnotherMitzva changeMember enterPrice cartItems totalToPay finishAndSave
    notificationWillBeSent whatsapp sms stats.members stats.mitzvot stats.soldThisWeek
    stats.availableThisWeek purchases.title purchases.byMitzva purchases.byMember
    purchases.noMitzvot purchases.noMembers purchases.noPurchases purchases.noPurchasesYet
    purchases.exportReport deletePurchase.title deletePurchase.confirm messages.memberLoaded
    messages.memberNotFound messages.scanMemberFirst messages.selectWeekFirst
    messages.mitzvaNotFound messages.mitzvaInCart messages.mitzvaLinked
    messages.enterValidPrice messages.mitzvaAdded messages.noItemsInCart messages.savedSuccess
    messages.saveError messages.purchaseDeleted messages.purchaseDeleteError
    messages.markedAsPaid messages.markedAsUnpaid messages.paymentUpdateError
    messages.reportExported messages.reportExportError payment.paid payment.unpaid
    payment.markPaid payment.markUnpaid payment.reminder payment.sendReminder
    payment.lastReminder messagePreview.title messagePreview.to messagePreview.sendVia
    messagePreview.sendAndSave messagePreview.editMessage messagePreview.scanToPreview
    emailSettings.title emailSettings.gmailAddress emailSettings.senderName
    emailSettings.appPassword emailSettings.howToCreate emailSettings.testConnection
    emailSettings.saveSettings emailSettings.important emailSettings.instructions
    emailSettings.connectionSuccess emailSettings.connectionError
  `
    .trim()
    .split(/\s+/),
  reminderModal: `
    noEmail noPhone title selectChannel email whatsapp sms messageLabel noContactInfo
    connectGoogleRequired connectGoogle sendingFrom notLoggedIn emailSubject scopeError
  `
    .trim()
    .split(/\s+/),
  members: `
    title addNew searchPlaceholder noResults noMembers tryOtherSearch clickToAdd registered
    filter.active filter.debt stats.purchases stats.total stats.debt create.title
    create.firstName create.firstNamePlaceholder create.lastName create.lastNamePlaceholder
    create.phone create.email create.notes create.notificationPrefs create.submit
    create.multiHint create.addAnother edit.title edit.qrCodeFixed messages.enterNames
    messages.confirmDelete printPosition.title printPosition.print printPosition.downloadPdf
    printPosition.noPrinter printPosition.pagePreview printPosition.used
    printPosition.available printPosition.cellUsed printPosition.memoryTitle
    printPosition.memorySubtitle printPosition.lastPosition printPosition.availableSlots
    printPosition.labels printPosition.continueFrom printPosition.printingLabel
    printPosition.selectedPosition printPosition.startNewPage import.title import.hint
    import.dropzone import.dropzoneHint import.preview import.previewHint
    import.membersToImport import.importing import.success import.membersImported
    import.confirm import.more import.error filter.all create.phoneHint
    create.notesPlaceholder create.required create.manualCode create.manualCodePlaceholder
    create.manualCodeHint create.autoCodeHint edit.submit details.title details.created
    details.purchasedMitzvot emailModal.title emailModal.emailAddress emailModal.useRegistered
    emailModal.submit messages.confirmDeleteMultiple messages.enterEmail messages.emailError
    print.titleSingle print.titleMultiple stickerPrint.title stickerPrint.subtitle
    stickerPrint.description stickerPrint.print stickerPrint.cancel stickerPrint.preview
    printPosition.description
  `
    .trim()
    .split(/\s+/),
  mitzvot: `
    title addNew noMitzvot noResults tryOtherSearch clickToAdd searchPlaceholder registered
    holidaysOnly availableOnHolidays filter.regular filter.holidays create.title create.name
    create.namePlaceholder create.notes create.notesPlaceholder create.submit
    create.availableOnHolidays create.availableOnHolidaysHelp create.holidaysOnly
    create.holidaysOnlyHelp create.multiHint create.addAnother edit.title edit.qrCode
    messages.enterName messages.confirmDelete printPosition.title printPosition.print
    printPosition.downloadPdf printPosition.noPrinter printPosition.pagePreview
    printPosition.used printPosition.available printPosition.cellUsed
    printPosition.memoryTitle printPosition.memorySubtitle printPosition.lastPosition
    printPosition.availableSlots printPosition.labels printPosition.continueFrom
    printPosition.printingLabel printPosition.selectedPosition printPosition.startNewPage
    import.title import.hint import.dropzone import.dropzoneHint import.preview
    import.previewHint import.mitzvotToImport import.importing import.success
    import.mitzvotImported import.confirm import.more import.error filter.all
    create.manualCode create.manualCodePlaceholder create.manualCodeHint create.autoCodeHint
    edit.codeFixed emailModal.title emailModal.emailAddress emailModal.enterEmail
    emailModal.enterEmailRequired emailModal.send emailModal.sending emailModal.sendError
    emailModal.emailSubject emailModal.emailBody messages.createError messages.updateError
    messages.confirmDeleteMultiple messages.deleteError messages.enterEmail
    messages.emailError print.titleSingle print.titleMultiple printPosition.description
  `
    .trim()
    .split(/\s+/),
  archive: `
    title noPurchases parashaLabel stats.soldMitzvot stats.availableMitzvot stats.buyers
    stats.totalRevenue noMitzvotToShow noPurchasesToShow purchasedBy purchasedMitzvot
    mitzvotCount
  `
    .trim()
    .split(/\s+/),
  week: `
    parasha weekNumber friday
  `
    .trim()
    .split(/\s+/),
  settings: `
    tabs.email tabs.language email.title email.description email.templateLabel
    email.templatePlaceholder email.templateHint email.saved language.title
    language.selectLanguage language.hebrew language.english language.french
    language.synagogueName language.synagogueNameHint language.saved title tabs.sync
    tabs.emailTemplate tabs.gmail sync.whyConnect sync.benefit1 sync.benefit2 sync.benefit3
    sync.emailLabel sync.sendLink sync.pasteLink sync.verifyLink sync.verifying
    sync.sendNewLink sync.linkSent sync.linkError sync.enterEmail emailTemplate.title
    emailTemplate.variables emailTemplate.varName emailTemplate.varMitzvot
    emailTemplate.varTotal emailTemplate.templateLabel emailTemplate.resetDefault gmail.title
    gmail.instructions gmail.step1 gmail.step2 gmail.step3 gmail.gmailAddress gmail.senderName
    gmail.senderNameHint gmail.appPassword gmail.appPasswordHint gmail.clearSettings
    gmail.configured gmail.notConfigured
  `
    .trim()
    .split(/\s+/),
};
